// A window's size and position, kept by the window base: restored when the
// window is built and stored when it is destroyed, under the class name of
// the window, in the keys that the windows have always used.

#include "library/gui/framework/abstractviewwindow.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/temporarysettingsstore.h"

#include <QRect>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Two kinds of window that keep their geometry.
class LedgerWindow : public AbstractViewWindow
{
    Q_OBJECT

public:
    LedgerWindow()
        : AbstractViewWindow(nullptr)
    {
        restoreGeometrySettings();
    }
};

class NotebookWindow : public AbstractViewWindow
{
    Q_OBJECT

public:
    NotebookWindow()
        : AbstractViewWindow(nullptr)
    {
        restoreGeometrySettings();
    }
};

// A base whose helper restores the geometry, called by the subclass's
// constructor: the group is the subclass's.
class ShelfWindow : public AbstractViewWindow
{
    Q_OBJECT

protected:
    ShelfWindow()
        : AbstractViewWindow(nullptr)
    {}

    void initializeWindow() { restoreGeometrySettings(); }
};

class BookShelfWindow : public ShelfWindow
{
    Q_OBJECT

public:
    BookShelfWindow() { initializeWindow(); }
};

// A base that restores the geometry in its own constructor: the subclass is
// not built yet, and every subclass shares the base's group.
class ListWindow : public AbstractViewWindow
{
    Q_OBJECT

public:
    ListWindow()
        : AbstractViewWindow(nullptr)
    {
        restoreGeometrySettings();
    }
};

class PaperListWindow : public ListWindow
{
    Q_OBJECT
};

// A window that does not ask for its geometry.
class PlainWindow : public AbstractViewWindow
{
    Q_OBJECT

public:
    PlainWindow()
        : AbstractViewWindow(nullptr)
    {}
};

using WindowFactory = std::function<std::unique_ptr<AbstractViewWindow>()>;

template <class Window>
WindowFactory Make()
{
    return [] { return std::make_unique<Window>(); };
}

class WindowGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_store.isValid()); }

    // "<group>/geometry/<width>x<height>/<name>" of the screen the window is on.
    static QString key(const QString& group, const QWidget& window, const char* name)
    {
        const QSize available = window.screen()->availableGeometry().size();
        return QStringLiteral("%1/geometry/%2x%3/%4")
            .arg(group)
            .arg(available.width())
            .arg(available.height())
            .arg(QLatin1String(name));
    }

    // Builds a window, places it at `geometry` and destroys it.
    static void leave(const WindowFactory& make, const QRect& geometry)
    {
        std::unique_ptr<AbstractViewWindow> window = make();
        window->resize(geometry.size());
        window->move(geometry.topLeft());
    }

    static QRect geometryOf(const QWidget& window) { return QRect(window.pos(), window.size()); }

private:
    testsupport::TemporarySettingsStore m_store{QStringLiteral("gui_tests")};
};

TEST_F(WindowGeometryTest, EachKindKeepsItsGeometryUnderItsClassName)
{
    struct Case
    {
        const char* group;
        WindowFactory make;
        QRect left;
    };
    const Case cases[] = {
        {"LedgerWindow", Make<LedgerWindow>(), QRect(40, 30, 900, 700)},
        {"NotebookWindow", Make<NotebookWindow>(), QRect(120, 90, 1000, 650)},
    };

    // The first time: 640 x 480 at (64, 48), widened to the window's minimum.
    for (const Case& c : cases) {
        const std::unique_ptr<AbstractViewWindow> fresh = c.make();
        EXPECT_EQ(geometryOf(*fresh), QRect(64, 48, 800, 600)) << c.group;
    }
    for (const Case& c : cases) {
        leave(c.make, c.left);
    }
    for (const Case& c : cases) {
        const std::unique_ptr<AbstractViewWindow> reopened = c.make();
        EXPECT_EQ(geometryOf(*reopened), c.left) << c.group;
        const QSettings store;
        EXPECT_EQ(store.value(key(QLatin1String(c.group), *reopened, "size")), QVariant(c.left.size())) << c.group;
        EXPECT_EQ(store.value(key(QLatin1String(c.group), *reopened, "pos")), QVariant(c.left.topLeft())) << c.group;
    }
}

TEST_F(WindowGeometryTest, TheGroupIsTheClassBuiltWhenTheGeometryIsRestored)
{
    // Restored by the subclass's constructor, through a helper of its base:
    // the subclass's group, read back by the next window of the kind.
    leave(Make<BookShelfWindow>(), QRect(50, 40, 880, 660));
    EXPECT_EQ(geometryOf(*Make<BookShelfWindow>()()), QRect(50, 40, 880, 660));

    // Restored by the base's constructor: the base's group, for every subclass.
    leave(Make<PaperListWindow>(), QRect(70, 60, 820, 640));
    EXPECT_EQ(geometryOf(*Make<ListWindow>()()), QRect(70, 60, 820, 640));

    const std::unique_ptr<AbstractViewWindow> probe = Make<PlainWindow>()();
    QStringList groups = QSettings().childGroups();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("BookShelfWindow"), QStringLiteral("ListWindow")}));
    EXPECT_TRUE(QSettings().contains(key(QStringLiteral("BookShelfWindow"), *probe, "size")));
}

TEST_F(WindowGeometryTest, AWindowThatDoesNotAskKeepsNothing)
{
    leave(Make<PlainWindow>(), QRect(10, 10, 900, 700));
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

}  // namespace

#include "windowgeometry_test.moc"
