#pragma once

#include <QIcon>
#include <QString>

#include <functional>

// The icon of an image file (usually a resource), made once per process and
// read when it is first drawn or measured: building a QIcon from a file name
// decodes the whole image at once, every window builds its actions' and
// items' icons anew, and most of them stay in menus that are never opened.
// A PNG file is decoded by the built-in reader without asking the image
// plugins first. The icons go with the application object.
QIcon ResourceIcon(const QString& path);
QIcon ResourceIcon(const char* path);

// An icon that `make` builds when the icon is first drawn or measured, and
// that then draws as the icon it built.
QIcon DeferredIcon(std::function<QIcon()> make);
