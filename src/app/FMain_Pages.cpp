// Page switching and the dimensions panel.
#include "app/FMain.h"

#include "app/SourceBox.h"
#include "app/TabControl.h"

#include "model/Limits.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

void FMain::connectPages() {
  connect(tab_Main, &TabControl::Click, this, &FMain::tab_Main_Click);
  connect(txt_Source, &SourceBox::Change, this, &FMain::txt_Source_Change);
  connect(cmd_Dim_Cancel, &QPushButton::clicked, this, &FMain::cmd_Dim_Cancel_Click);
  connect(cmd_Dim_Set, &QPushButton::clicked, this, &FMain::cmd_Dim_Set_Click);
}

void FMain::tab_Main_Click(int previousTab) {
  const QString caption = tab_Main->TabCaption(tab_Main->Tab());
  // Edits are made on the Source page only, so they are pending only on the
  // way out of it, to whichever page. Only the user's own edits are worth
  // rebuilding from; a text the program filled in is never newer than the
  // canvas.
  const bool known = caption == QLatin1String("Editor") || caption == QLatin1String("About");
  if (known && bSourceChanged) {
    const Answer answer =
        prompts().Ask(this, QStringLiteral("Update image with source?"), Choice::YesNoCancel, kProgramTitle);
    // Yes with a text refused as too large, Cancel, or a dismissed box:
    // back to the edits, which no other page would show. Setting the page
    // from here raises no click, so the Source step does not run again.
    bool back = true;
    if (answer == Answer::Yes) {
      back = !BuildImage(txt_Source->Text());
      if (!back) bSourceChanged = false;
    } else if (answer == Answer::No) {
      bSourceChanged = false;
      back = false;
    }
    if (back) {
      tab_Main->SetTab(previousTab);
      UpdateTitle();
      return;
    }
  }
  if (caption == QLatin1String("Source")) {
    const QByteArray text = BuildSource();
    txt_Source->SetText(text);
  } else if (caption == QLatin1String("About")) {
    StartAboutRoll();
  }
  // Edits taken or dropped change what is unsaved.
  UpdateTitle();
}

// The box signals only the user's edits, not the program's SetText.
void FMain::txt_Source_Change() {
  bSourceChanged = true;
  DocumentChanged();
}

void FMain::cmd_Dim_Cancel_Click() {
  txt_Rows->setText(QString::number(iRows));
  txt_Cols->setText(QString::number(iCols));
}

std::optional<std::int16_t> FMain::ParseCount(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  if (i == t.size()) return std::nullopt;
  qint64 value = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    // Past 32768 only the sign matters; stopping there keeps long runs from overflowing.
    value = std::min<qint64>(value * 10 + (c - u'0'), 32768);
  }
  if (negative) value = -value;
  if (value < 1 || value > 32767) return std::nullopt;
  return std::int16_t(value);
}

void FMain::cmd_Dim_Set_Click() {
  // The counts are checked before the question: a refusal asks nothing.
  struct Box {
    QLineEdit* edit;
    const char* name;
  };
  std::int16_t counts[2] = {};
  const Box boxes[2] = {{txt_Rows, "Rows"}, {txt_Cols, "Columns"}};
  for (int k = 0; k < 2; ++k) {
    const QString text = boxes[k].edit->text();
    const auto count = ParseCount(text);
    if (!count) {
      const QString what = text.trimmed().isEmpty()
                               ? QStringLiteral("The %1 box is empty.").arg(QLatin1String(boxes[k].name))
                               : QStringLiteral("The %1 box holds \"%2\".").arg(QLatin1String(boxes[k].name), text);
      prompts().Tell(this, what + QStringLiteral(" It needs a whole number from 1 to 32767."));
      return;
    }
    counts[k] = *count;
  }
  if (!limits::fits(counts[0], counts[1])) {
    prompts().Tell(this, TooLargeMessage(counts[0], counts[1]));
    return;
  }
  const Answer answer = prompts().Ask(this, QStringLiteral("Preserve image?"), Choice::YesNo, QString());
  if (answer != Answer::Yes && answer != Answer::No) return;
  SetDimensions(counts[0], counts[1], answer == Answer::Yes);
}
