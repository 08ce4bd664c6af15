// The file commands of the file bar.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/MDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QString kFilter = QStringLiteral("All Files|*.*");

}  // namespace

void FMain::connectFiles() {
  connect(tlb_Source, &KeyedToolbar::ButtonClick, this,
          [this](int, const QString& key) { tlb_Source_ButtonClick(key); });
}

FileDialogs& FMain::fileDialogs() { return fileDialogs_ ? *fileDialogs_ : QtFileDialogs::shared(); }

void FMain::tlb_Source_ButtonClick(const QString& key) {
  if (key == QLatin1String("new")) {
    FileNew();
  } else if (key == QLatin1String("open")) {
    FileOpen();
  } else if (key == QLatin1String("save")) {
    FileSave();
  } else if (key == QLatin1String("undo")) {
    EditUndo();
  } else if (key == QLatin1String("redo")) {
    EditRedo();
  }
}

void FMain::FileNew() { SetDimensions(50, 80, false); }

void FMain::FileOpen() {
  const QString path =
      MDialog::ShowOpen(*this, kFilter, QStringLiteral("Open File"), QCoreApplication::applicationDirPath());
  if (path.isEmpty()) return;
  const QString name = QDir::toNativeSeparators(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompts().Tell(this, QStringLiteral("Could not open %1:\n%2.").arg(name, file.errorString()));
    return;
  }
  QByteArray text = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    prompts().Tell(this, QStringLiteral("Could not read %1:\n%2.").arg(name, file.errorString()));
    return;
  }
  // The line end that save adds is not a row of the picture.
  if (text.endsWith("\r\n")) text.chop(2);
  // The box gives back exactly the bytes it is given, so building from the
  // text first lets a picture too large be refused before the Source text
  // is replaced.
  if (!BuildImage(text)) return;
  txt_Source->SetText(text);
}

void FMain::FileSave() {
  const QString path =
      MDialog::ShowSave(*this, kFilter, QStringLiteral("Save File"), QCoreApplication::applicationDirPath());
  if (path.isEmpty()) return;
  // Away from the Source page the Source text may be stale or empty; save
  // what the canvas shows, as entering the Source page would.
  if (tab_Main->TabCaption(tab_Main->Tab()) != QLatin1String("Source")) txt_Source->SetText(BuildSource());

  const QString name = QDir::toNativeSeparators(path);
  QSaveFile file(path);
  const QByteArray text = txt_Source->Text() + "\r\n";
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    QString reason = file.errorString();
    // A write cut short (a full disk) fails the commit without the system's
    // reason, only the generic text of a fresh file.
    if (reason == QFile().errorString())
      reason = QStringLiteral("only part of it could be written; the disk may be full");
    file.cancelWriting();
    prompts().Tell(this, QStringLiteral("Could not save %1:\n%2.\nA file already there is left as it was.")
                             .arg(name, reason));
  }
}
