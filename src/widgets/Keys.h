#pragma once
// Keys of the window's actions and the tooltips that name them.
#include <QKeySequence>
#include <QList>
#include <QString>

namespace keys {

// The platform's own keys for a standard action, with the ones users of
// every desktop expect added where the platform lacks them. The first is
// the platform's main key.
QList<QKeySequence> standard(QKeySequence::StandardKey key, const QList<QKeySequence>& extra = {});

// "Name (Key)": the action's main key and any extras asked for, so a
// tooltip does not list every alternative a platform knows.
QString tooltip(const QString& name, const QList<QKeySequence>& keys, const QList<QKeySequence>& extra = {});

}  // namespace keys
