/*
 * Two constant tables drive this dialog: Bars holds the setting keys and defaults of the group
 * boxes, and Areas the radio buttons that go into each of them. The constructor builds one
 * BarControls for each entry of Bars, in the same order, so one index serves both m_bars and Bars
 * in the load, save and reset loops. Values come from the shared Settings object once the controls
 * exist. Save writes them back and closes the dialog, Reset changes the controls alone, and Cancel
 * drops the edits.
 */
#include "library/gui/dialogs/documenteditoroptionsdialog.h"

#include "library/gui/framework/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

// The platform's tool-bar and dock-widget area numbers, in the order of the
// radio buttons.
struct Area
{
    int value;
    const char* textId;
};
// The values double as button ids in each QButtonGroup, so the id of the checked button is the
// number that is stored and no mapping is needed. In Qt they are 1 for left, 2 for right, 4 for
// top and 8 for bottom.
const Area Areas[] = {
    {Qt::LeftToolBarArea, "LeftAreaRadioButton"},
    {Qt::RightToolBarArea, "RightAreaRadioButton"},
    {Qt::TopToolBarArea, "TopAreaRadioButton"},
    {Qt::BottomToolBarArea, "BottomAreaRadioButton"},
};

// One group box: its keys (null for an option it does not have) and the
// values shown when a key is absent, which Reset also restores.
struct Bar
{
    const char* titleId;
    const char* displayKey;
    bool displayDefault;
    const char* areaKey;
    int areaDefault;
    const char* breakKey;
    bool breakDefault;
};

// The order also fixes the place in the grid, so a new entry shifts those after it. An areaDefault
// must be one of the values in Areas, because CheckArea and reset use the button found for it
// without a null test.
const Bar Bars[] = {
    {"StandardToolBarGroupBoxTitle", "DocumentEditor/Options/StandardToolBarDisplay", true,
     "DocumentEditor/Options/StandardToolBarArea", Qt::TopToolBarArea, "DocumentEditor/Options/StandardToolBarBreak",
     false},
    {"FormattingToolBarGroupBoxTitle", "DocumentEditor/Options/FormattingToolBarDisplay", true,
     "DocumentEditor/Options/FormattingToolBarArea", Qt::TopToolBarArea,
     "DocumentEditor/Options/FormattingToolBarBreak", true},
    {"IconToolBarGroupBoxTitle", "DocumentEditor/Options/IconToolBarDisplay", false,
     "DocumentEditor/Options/IconToolBarArea", Qt::TopToolBarArea, "DocumentEditor/Options/IconToolBarBreak", false},
    {"UrlAttachmentsDockWidgetGroupBoxTitle", "DocumentEditor/Options/UrlAttachmentsDockWidgetDisplay", false,
     "DocumentEditor/Options/UrlAttachmentsDockWidgetArea", Qt::BottomToolBarArea, nullptr, false},
    {"RevisionHistoryDockWidgetGroupBoxTitle", nullptr, false, "DocumentEditor/Options/RevisionHistoryDockWidgetArea",
     Qt::LeftToolBarArea, nullptr, false},
};
constexpr std::size_t BarCount = sizeof(Bars) / sizeof(Bars[0]);

// ACE_Singleton creates the object on the first call and returns the same one afterwards.
// ACE_Null_Mutex locks nothing, so that first call must not race with another thread.
Settings& ProcessSettings()
{
    return *ACE_Singleton<Settings, ACE_Null_Mutex>::instance();
}

// The radio button of a stored area; a value that is no area shows the
// bar's default.
void CheckArea(QButtonGroup* group, int area, int defaultArea)
{
    // button() gives null for an id that is not in the group. A stored 3 therefore falls back to
    // the default, which is 4 (top) for the standard tool bar; text that toInt() cannot read
    // becomes 0 and falls back too.
    QAbstractButton* button = group->button(area);
    (button ? button : group->button(defaultArea))->setChecked(true);
}

}  // namespace

DocumentEditorOptionsDialog::DocumentEditorOptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    for (const Bar& bar : Bars) {
        // The widgets and the button group have QObject parents that delete them, so BarControls
        // holds plain pointers and can be copied into the vector.
        BarControls controls{new QGroupBox(tr(bar.titleId), this), nullptr, new QButtonGroup(this), nullptr};
        if (bar.displayKey) {
            controls.display = new QCheckBox(tr("DisplayCheckBox"), controls.groupBox);
        }
        for (const Area& area : Areas) {
            // Passing the area as the id lets checkedId() return the value to store. The separate
            // group for each bar keeps the choices of different bars independent.
            controls.area->addButton(new QRadioButton(tr(area.textId), controls.groupBox), area.value);
        }
        if (bar.breakKey) {
            controls.tailBreak = new QCheckBox(tr("BreakCheckBox"), controls.groupBox);
        }
        m_bars.push_back(controls);
    }
    m_buttonBox =
        new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);

    setWindowTitle(tr("DocumentEditorOptionsDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document-options.png")));
    setMinimumWidth(400);
    // getLayout() walks m_bars and adds m_buttonBox, so both must be complete by now.
    setLayout(getLayout());

    initDisplayOptions();
    initAreaOptions();
    initBreakOptions();

    // The button box's signal runs the slot of this class, which hides the QDialog signal of the
    // same name; the accept() at its end then emits the dialog's own signal.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &DocumentEditorOptionsDialog::accepted);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &DocumentEditorOptionsDialog::clicked);
}

void DocumentEditorOptionsDialog::accepted()
{
    // The settings are written before accept(), so a caller that continues after exec() already
    // reads the new values.
    saveDisplayOptions();
    saveAreaOptions();
    saveBreakOptions();
    accept();
}

void DocumentEditorOptionsDialog::rejected()
{
    reject();
}

void DocumentEditorOptionsDialog::clicked(QAbstractButton* button)
{
    // The button box reports each click here, Save and Cancel included. Reset has a role that
    // raises neither accepted nor rejected, so it is recognised by its pointer.
    if (button == m_buttonBox->button(QDialogButtonBox::Reset)) {
        reset();
    }
}

QLayout* DocumentEditorOptionsDialog::getLayout()
{
    auto* grid = new QGridLayout;
    for (std::size_t index = 0; index < m_bars.size(); ++index) {
        const BarControls& controls = m_bars[index];
        auto* boxLayout = new QVBoxLayout(controls.groupBox);
        if (controls.display) {
            boxLayout->addWidget(controls.display);
        }
        // buttons() lists them in the order they were added, which is the order of Areas.
        for (QAbstractButton* button : controls.area->buttons()) {
            boxLayout->addWidget(button);
        }
        if (controls.tailBreak) {
            boxLayout->addWidget(controls.tailBreak);
        }
        // The three tool bars in the first row, the two docks in the second.
        grid->addWidget(controls.groupBox, static_cast<int>(index / 3), static_cast<int>(index % 3));
    }
    auto* layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addWidget(m_buttonBox);
    return layout;
}

void DocumentEditorOptionsDialog::initDisplayOptions()
{
    Settings& settings = ProcessSettings();
    for (std::size_t index = 0; index < BarCount; ++index) {
        // The check box is null exactly when the bar has no display key, so this test also keeps a
        // null key away from the settings.
        if (m_bars[index].display) {
            m_bars[index].display->setChecked(
                settings.value(Bars[index].displayKey, Bars[index].displayDefault).toBool());
        }
    }
}

void DocumentEditorOptionsDialog::initAreaOptions()
{
    Settings& settings = ProcessSettings();
    for (std::size_t index = 0; index < BarCount; ++index) {
        // Every bar has an area key, so unlike the two check boxes this needs no null test.
        const int area = settings.value(Bars[index].areaKey, Bars[index].areaDefault).toInt();
        CheckArea(m_bars[index].area, area, Bars[index].areaDefault);
    }
}

void DocumentEditorOptionsDialog::initBreakOptions()
{
    Settings& settings = ProcessSettings();
    for (std::size_t index = 0; index < BarCount; ++index) {
        if (m_bars[index].tailBreak) {
            m_bars[index].tailBreak->setChecked(
                settings.value(Bars[index].breakKey, Bars[index].breakDefault).toBool());
        }
    }
}

void DocumentEditorOptionsDialog::saveDisplayOptions()
{
    Settings& settings = ProcessSettings();
    for (std::size_t index = 0; index < BarCount; ++index) {
        if (m_bars[index].display) {
            settings.setValue(Bars[index].displayKey, m_bars[index].display->isChecked());
        }
    }
}

void DocumentEditorOptionsDialog::saveAreaOptions()
{
    Settings& settings = ProcessSettings();
    for (std::size_t index = 0; index < BarCount; ++index) {
        // CheckArea left one button checked, and an exclusive group cannot be emptied by clicking,
        // so checkedId() is not -1 here. Saving thus also replaces a stored number that was no
        // area with the default shown for it.
        settings.setValue(Bars[index].areaKey, m_bars[index].area->checkedId());
    }
}

void DocumentEditorOptionsDialog::saveBreakOptions()
{
    Settings& settings = ProcessSettings();
    for (std::size_t index = 0; index < BarCount; ++index) {
        if (m_bars[index].tailBreak) {
            settings.setValue(Bars[index].breakKey, m_bars[index].tailBreak->isChecked());
        }
    }
}

void DocumentEditorOptionsDialog::reset()
{
    // Nothing is stored here: Cancel after Reset leaves the settings as they were, and Save is
    // needed to keep the defaults.
    for (std::size_t index = 0; index < BarCount; ++index) {
        const BarControls& controls = m_bars[index];
        if (controls.display) {
            controls.display->setChecked(Bars[index].displayDefault);
        }
        controls.area->button(Bars[index].areaDefault)->setChecked(true);
        if (controls.tailBreak) {
            controls.tailBreak->setChecked(Bars[index].breakDefault);
        }
    }
}
