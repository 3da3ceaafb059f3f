/*
 * Hands the caption to QAction; a non-null parent deletes the item.
 */
#include "platform/gui/MenuItem.h"

namespace vorlick {

MenuItem::MenuItem(const QString& caption, QObject* parent) : QAction(caption, parent) {}

} // namespace vorlick
