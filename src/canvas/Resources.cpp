/*
 * Registers the glyphmill resources with Qt.
 */
#include "canvas/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE does not work inside a namespace, so this function stays global.
void registerResources() { Q_INIT_RESOURCE(glyphmill); }
