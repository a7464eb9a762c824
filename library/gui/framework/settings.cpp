/*
 * Keeps picture folders, the home page choice and widget geometry in the application's QSettings
 * store. The folders are one array that is read and rewritten whole, so adding one means a read, a
 * check and a full write. Geometry goes through a group name and then a prefix that also holds the
 * screen size; an empty string at either step means that nothing is stored or restored. An open
 * group prefixes the later keys used on the same object, so each beginGroup needs its endGroup
 * before the method returns.
 */
#include "library/gui/framework/settings.h"

#include "library/common/assertion.h"
#include "library/gui/framework/linguist.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

namespace {

const char PictureDirectoriesGroup[] = "MachineSettings";
const char PictureDirectoriesArray[] = "PictureDirectories";
const char PictureDirectoryKey[] = "PictureDirectory";
const char HomePageUrlIndexKey[] = "WebBrowser/Options/HomePageUrlIndex";
const char HomePageCustomUrlKey[] = "WebBrowser/Options/HomePageCustomUrl";

// Indexed by the stored choice less one; the range check in getHomePageUrl must change along with
// the number of entries.
const char* const HomePageChoices[] = {"HomePageChoice1Url", "HomePageChoice2Url", "HomePageChoice3Url",
                                       "HomePageChoice4Url", "HomePageChoice5Url"};

}  // namespace

Settings::Settings()
    : QSettings()
{}

QList<QString> Settings::getPictureDirectories()
{
    QList<QString> directories;
    beginGroup(PictureDirectoriesGroup);
    // The count is 0 when the array was never stored, so the list comes back empty.
    const int count = beginReadArray(PictureDirectoriesArray);
    for (int index = 0; index < count; ++index) {
        setArrayIndex(index);
        directories.append(value(PictureDirectoryKey).toString());
    }
    endArray();
    endGroup();
    return directories;
}

void Settings::setPictureDirectories(const QList<QString>& directories)
{
    beginGroup(PictureDirectoriesGroup);
    // The size is stored with the array, so a shorter list hides the old entries beyond it, and an
    // empty list reads back empty.
    beginWriteArray(PictureDirectoriesArray, static_cast<int>(directories.size()));
    for (int index = 0; index < directories.size(); ++index) {
        setArrayIndex(index);
        setValue(PictureDirectoryKey, directories.at(index));
    }
    endArray();
    endGroup();
}

void Settings::addPictureDirectory(const QString& directory)
{
    QList<QString> directories = getPictureDirectories();
    if (directories.contains(directory)) {
        return;
    }
    directories.append(directory);
    setPictureDirectories(directories);
}

QString Settings::getHomePictureDirectory() const
{
    // The folder name is translated, so the path looked for depends on the client's language.
    const QString path = QDir::homePath() + QLatin1Char('/') + Linguist::tr("Pictures");
    return QFileInfo(path).isDir() ? path : QString();
}

QList<QString> Settings::getPictureSearchPaths()
{
    QList<QString> paths;
    const QString home = getHomePictureDirectory();
    if (!home.isEmpty()) {
        paths.append(home);
    }
    paths.append(getPictureDirectories());
    return paths;
}

QString Settings::getHomePageUrl() const
{
    const int index = value(HomePageUrlIndexKey, 0).toInt();
    const QString custom = value(HomePageCustomUrlKey, QString()).toString();
    // Index 0 stands for the custom address; while that is empty, the first shared choice is used.
    if (index == 0 && !custom.isEmpty()) {
        return custom;
    }
    // An index out of range falls back to the first choice: 3 gives HomePageChoices[2], while 0, 1
    // and 7 give HomePageChoices[0].
    const int choice = (index >= 2 && index <= 5) ? index : 1;
    return Linguist::tr(HomePageChoices[choice - 1]);
}

void Settings::saveWidgetGeometrySettings(QWidget* widget, Settings::GroupName group)
{
    saveWidgetGeometrySettings(widget, geometryGroupName(widget, group));
}

void Settings::saveWidgetGeometrySettings(QWidget* widget, const QString& groupName)
{
    const QString prefix = geometryPrefix(widget, groupName);
    // Leaves before beginGroup, so no group is open on this path.
    if (prefix.isEmpty()) {
        return;
    }
    beginGroup(prefix);
    setChangedValue(QStringLiteral("size"), widget->size());
    setChangedValue(QStringLiteral("pos"), widget->pos());
    endGroup();
}

void Settings::setChangedValue(const QString& key, const QVariant& value)
{
    // The parameter hides the value() method, hence this->. A key not stored yet reads as an
    // invalid QVariant, which differs from a size or position, so the first save writes.
    if (this->value(key) != value) {
        setValue(key, value);
    }
}

void Settings::restoreWidgetGeometrySettings(QWidget* widget,
                                             Settings::GroupName group,
                                             const QSize& defaultSize,
                                             const QPoint& defaultPos)
{
    restoreWidgetGeometrySettings(widget, geometryGroupName(widget, group), defaultSize, defaultPos);
}

void Settings::restoreWidgetGeometrySettings(QWidget* widget,
                                             const QString& groupName,
                                             const QSize& defaultSize,
                                             const QPoint& defaultPos)
{
    const QString prefix = geometryPrefix(widget, groupName);
    if (prefix.isEmpty()) {
        return;
    }
    beginGroup(prefix);
    // Each key falls back to its own default, as happens on the first run or on a screen size not
    // met before.
    widget->resize(value("size", defaultSize).toSize());
    widget->move(value("pos", defaultPos).toPoint());
    endGroup();
}

QString Settings::geometryGroupName(const QWidget* widget, Settings::GroupName group)
{
    // A missing widget is reported where the geometry is stored or restored.
    if (widget == nullptr) {
        return QString();
    }
    switch (group) {
    case ClassNameGroup:
        return QString::fromLatin1(widget->metaObject()->className());
    case ObjectNameGroup:
        return widget->objectName();
    }
    // Reached only by a number outside the enumerators; the empty name then makes save and restore
    // do nothing.
    return QString();
}

QString Settings::geometryPrefix(const QWidget* widget, const QString& groupName)
{
    if (!QUENLARK_ASSERT(widget != nullptr)) {
        return QString();
    }
    // The screen is the one the widget is on at the time of the call, so a restore looks up the
    // size kept for that screen before it moves the widget.
    const QScreen* screen = widget->screen();
    if (groupName.isEmpty() || screen == nullptr) {
        return QString();
    }
    const QSize available = screen->availableGeometry().size();
    // A group MainWindow on an available area of 1920 by 1040 gives MainWindow/geometry/1920x1040.
    // The three texts go into one arg() call, so a %2 inside a group name is not replaced.
    return QStringLiteral("%1/geometry/%2x%3")
        .arg(groupName, QString::number(available.width()), QString::number(available.height()));
}
