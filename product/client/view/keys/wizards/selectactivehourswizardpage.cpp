/*
 * Lets the user limit a key to a daily window in one region and shows what that window means in
 * each region of the time-zone table. One region list fills the zone vector, the source model's
 * rows and the region box in the same order, so one index serves all three. A change of time or
 * region ends in updateActiveHours, which rewrites the source model, while the filter slots work
 * on the proxy between model and view.
 */
#include "product/client/view/keys/wizards/selectactivehourswizardpage.h"

#include "library/core/lib/time.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <set>

namespace {

// The model's column numbers. RegionRow and the header list must keep this order, and the last two
// must stay adjacent and last: the update reports them as one block, and the constructor sizes the
// columns before them separately.
enum HoursColumn
{
    RegionColumn = 0,
    StandardAbbreviationColumn = 1,
    DaylightSavingAbbreviationColumn = 2,
    ActiveHoursColumn = 3,
    DurationColumn = 4
};

const TimeZoneDatabase& Database()
{
    // ACE_Null_Mutex does no locking, so the first call, which creates the database, must not run
    // on two threads at once.
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

// The part of each region name before its first '/', once per run of equal
// parts: the names are in ascending order, so each continent comes once.
void InitializeContinentComboBox(QComboBox* comboBox, const std::vector<std::string>& regions)
{
    QString previous;
    for (const std::string& region : regions) {
        // "America/New_York" gives "America". For a name without '/', find returns npos and substr
        // takes the whole name, so "UTC" would become an entry of its own.
        const QString continent = QString::fromStdString(region.substr(0, region.find('/')));
        if (continent != previous) {
            comboBox->addItem(continent);
            previous = continent;
        }
    }
}

// The cell stays enabled, so it draws normally and shows its tooltip, but it can be neither
// selected nor edited.
QStandardItem* TableItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
    return item;
}

// One row: region, both abbreviations and the two window cells, empty until
// the first update.
QList<QStandardItem*> RegionRow(const TimeZone& zone, const QString& daylightSavingNotObserved)
{
    const QString region = QString::fromStdString(zone.getRegion());
    QList<QStandardItem*> row = {
        TableItem(region),
        TableItem(QString::fromStdString(zone.getTimeZoneStandardAbbrev())),
        TableItem(QString::fromStdString(zone.getTimeZoneDaylightSavingTimeAbbrev())),
        TableItem(QString()),
        TableItem(QString()),
    };
    row[RegionColumn]->setData(region, recorditems::TimeZoneRegionRole);
    row[DaylightSavingAbbreviationColumn]->setToolTip(zone.hasDaylightSavingTime()
                                                          ? QString::fromStdString(zone.getDaylightSavingTimePeriod())
                                                          : daylightSavingNotObserved);
    return row;
}

}  // namespace

SelectActiveHoursWizardPage::SelectActiveHoursWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_unrestrictedHoursRadioButton(new QRadioButton)
    , m_restrictedHoursRadioButton(new QRadioButton)
    , m_fromLabel(new QLabel)
    , m_upperSeparator(wizardpage::CreateSeparatorLabel())
    , m_lowerSeparator(wizardpage::CreateSeparatorLabel())
    , m_toLabel(new QLabel)
    , m_regionLabel(new QLabel)
    , m_fromTimeEdit(new QTimeEdit)
    , m_toTimeEdit(new QTimeEdit)
    , m_regionComboBox(new QComboBox)
    , m_tableFilterGroupBox(new QGroupBox)
    , m_filterByContinentRadioButton(new QRadioButton)
    , m_continentComboBox(new QComboBox)
    , m_filterByTimezoneRadioButton(new QRadioButton)
    , m_timezoneComboBox(new QComboBox)
    , m_tableView(new QTableView)
    , m_standardItemModel(new QStandardItemModel(0, 3, this))
    , m_sortFilterProxyModel(new QSortFilterProxyModel(this))
{
    wizardpage::InitializeHeader(this, tr("SelectActiveHoursWizardPageTitle"),
                                 tr("SelectActiveHoursWizardPageSubTitle"), "active-hours");
    initializeWidgets();
    initializeLayout();

    const std::vector<std::string> regions = Database().getTimeZoneDatabase().region_list();
    initializeTable(regions);
    for (const std::string& region : regions) {
        m_regionComboBox->addItem(QString::fromStdString(region));
    }
    if (m_regionComboBox->count() > 0) {
        // A default region that the list lacks gives -1, and the first entry is taken instead, so
        // a box with entries has a valid index for updateActiveHours.
        const int index = m_regionComboBox->findText(QString::fromStdString(Database().getDefaultTimeZoneRegion()));
        m_regionComboBox->setCurrentIndex(index < 0 ? 0 : index);
    }
    InitializeContinentComboBox(m_continentComboBox, regions);
    std::set<std::string> abbreviations;
    for (const TimeZone& zone : m_regionTimeZones) {
        abbreviations.insert(zone.getTimeZoneStandardAbbrev());
    }
    for (const std::string& abbreviation : abbreviations) {
        m_timezoneComboBox->addItem(QString::fromStdString(abbreviation));
    }
    updateActiveHours();
    for (int column = RegionColumn; column < ActiveHoursColumn; ++column) {
        m_tableView->resizeColumnToContents(column);
    }
    initializeConnections();
    // The unrestricted button was ticked before any connection existed, so no toggled signal has
    // hidden the window widgets and the table; this call does it.
    toggleRestrictedHours(false);
}

SelectActiveHoursWizardPage::~SelectActiveHoursWizardPage() = default;

void SelectActiveHoursWizardPage::initializeWidgets()
{
    m_unrestrictedHoursRadioButton->setText(tr("UnrestrictedHours"));
    m_restrictedHoursRadioButton->setText(tr("RestrictedHours"));
    m_unrestrictedHoursRadioButton->setChecked(true);
    registerField(QStringLiteral("restrictedHours"), m_restrictedHoursRadioButton);

    const QList<QPair<QLabel*, QWidget*>> labels = {
        {m_fromLabel, m_fromTimeEdit}, {m_toLabel, m_toTimeEdit}, {m_regionLabel, m_regionComboBox}};
    m_fromLabel->setText(tr("From"));
    m_toLabel->setText(tr("To"));
    m_regionLabel->setText(tr("Region"));
    for (const auto& [label, buddy] : labels) {
        label->setBuddy(buddy);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_fromTimeEdit->setTime(QTime(8, 0, 0));
    m_toTimeEdit->setTime(QTime(17, 0, 0));
    // With no property named, QWizard falls back on dateTime for these editors, so the two time
    // fields yield a QDateTime and the reader has to take its time part.
    registerField(QStringLiteral("fromTime"), m_fromTimeEdit);
    registerField(QStringLiteral("toTime"), m_toTimeEdit);
    // QWizard's default for a combo box is the index; naming currentText makes the field hold the
    // region's name, which does not depend on the order of the list.
    registerField(QStringLiteral("region"), m_regionComboBox, "currentText");

    m_tableFilterGroupBox->setTitle(tr("TableFilterGroupBoxTitle"));
    m_tableFilterGroupBox->setCheckable(true);
    m_tableFilterGroupBox->setFlat(false);
    m_tableFilterGroupBox->setChecked(false);
    m_filterByContinentRadioButton->setText(tr("FilterTableByContinent"));
    m_filterByTimezoneRadioButton->setText(tr("FilterTableByTimezone"));
}

void SelectActiveHoursWizardPage::initializeLayout()
{
    auto* windowLayout = new QHBoxLayout;
    windowLayout->addWidget(m_fromLabel);
    windowLayout->addWidget(m_fromTimeEdit);
    windowLayout->addWidget(m_toLabel);
    windowLayout->addWidget(m_toTimeEdit);
    windowLayout->addWidget(m_regionLabel);
    windowLayout->addWidget(m_regionComboBox);
    windowLayout->addStretch();

    // Setting the layout on the group box makes the filter radio buttons its children. Radio
    // buttons exclude one another per parent, so picking a filter leaves the choice between
    // restricted and unrestricted hours alone.
    auto* filterLayout = new QHBoxLayout(m_tableFilterGroupBox);
    filterLayout->addWidget(m_filterByContinentRadioButton);
    filterLayout->addWidget(m_continentComboBox);
    filterLayout->addWidget(m_filterByTimezoneRadioButton);
    filterLayout->addWidget(m_timezoneComboBox);
    filterLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_unrestrictedHoursRadioButton);
    layout->addWidget(m_restrictedHoursRadioButton);
    layout->addWidget(m_upperSeparator);
    layout->addLayout(windowLayout);
    layout->addWidget(m_lowerSeparator);
    layout->addWidget(m_tableFilterGroupBox);
    layout->addWidget(m_tableView);
}

// The rows go into the model before the proxy and the view see it, so that
// neither reacts to every new cell.
void SelectActiveHoursWizardPage::initializeTable(const std::vector<std::string>& regions)
{
    const QString daylightSavingNotObserved = tr("DSTNotObserved");
    // One reservation keeps the growing vector from moving zones already built. Zone and row are
    // then appended together, so row n of the source model belongs to entry n.
    m_regionTimeZones.reserve(regions.size());
    for (const std::string& region : regions) {
        const TimeZone& zone = m_regionTimeZones.emplace_back(region);
        m_standardItemModel->appendRow(RegionRow(zone, daylightSavingNotObserved));
    }
    const QStringList headers = {tr("Region"), tr("STZ"), tr("DTZ"), tr("ActiveHours"), tr("Duration")};
    for (int column = 0; column < headers.size(); ++column) {
        m_standardItemModel->setHorizontalHeaderItem(column, new QStandardItem(headers[column]));
    }

    // Sorting and filtering happen in the proxy, so the source rows stay in region-list order and
    // can be matched with their zones however the user has sorted the view.
    m_sortFilterProxyModel->setSourceModel(m_standardItemModel);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setSortingEnabled(true);
    m_tableView->verticalHeader()->hide();
    m_tableView->setModel(m_sortFilterProxyModel);
}

void SelectActiveHoursWizardPage::initializeConnections()
{
    connect(this, &SelectActiveHoursWizardPage::invalidateTableFilter, m_sortFilterProxyModel,
            &QSortFilterProxyModel::invalidate);
    connect(m_restrictedHoursRadioButton, &QRadioButton::toggled, this,
            &SelectActiveHoursWizardPage::toggleRestrictedHours);
    connect(m_fromTimeEdit, &QTimeEdit::timeChanged, this, &SelectActiveHoursWizardPage::fromTimeChanged);
    connect(m_toTimeEdit, &QTimeEdit::timeChanged, this, &SelectActiveHoursWizardPage::toTimeChanged);
    connect(m_regionComboBox, &QComboBox::currentIndexChanged, this, &SelectActiveHoursWizardPage::regionChanged);
    connect(m_tableFilterGroupBox, &QGroupBox::toggled, this, &SelectActiveHoursWizardPage::toggleTableFilter);
    connect(m_filterByContinentRadioButton, &QRadioButton::toggled, this,
            &SelectActiveHoursWizardPage::toggleFilterTableByContinent);
    connect(m_continentComboBox, &QComboBox::activated, this,
            &SelectActiveHoursWizardPage::filterTableByContinentActivated);
    connect(m_filterByTimezoneRadioButton, &QRadioButton::toggled, this,
            &SelectActiveHoursWizardPage::toggleFilterTableByTimezone);
    connect(m_timezoneComboBox, &QComboBox::activated, this,
            &SelectActiveHoursWizardPage::filterTableByTimezoneActivated);
}

// QWizardPage's own version puts the fields back to the values they had before the page was
// initialised; the empty body prevents that.
void SelectActiveHoursWizardPage::cleanupPage() {}

// The time and region widgets follow the choice alone; the table and its filters need regions as
// well. The upper separator is in neither list and stays visible.
void SelectActiveHoursWizardPage::toggleRestrictedHours(bool on)
{
    for (QWidget* widget :
         QList<QWidget*>{m_fromLabel, m_toLabel, m_regionLabel, m_fromTimeEdit, m_toTimeEdit, m_regionComboBox}) {
        widget->setVisible(on);
    }
    // Without regions there is no table to show.
    if (m_regionTimeZones.empty()) {
        on = false;
    }
    for (QWidget* widget :
         QList<QWidget*>{m_lowerSeparator, m_tableFilterGroupBox, m_filterByContinentRadioButton, m_continentComboBox,
                         m_filterByTimezoneRadioButton, m_timezoneComboBox, m_tableView}) {
        widget->setVisible(on);
    }
}

// With To at 17:00, moving From to 18:30 sets To to 18:30. That runs toTimeChanged, whose test
// 18:30 < 18:30 fails, so the two slots do not go on calling each other. As From cannot pass To, a
// window never runs over midnight.
void SelectActiveHoursWizardPage::fromTimeChanged(const QTime& time)
{
    if (time > m_toTimeEdit->time()) {
        m_toTimeEdit->setTime(time);
    }
    updateActiveHours();
}

void SelectActiveHoursWizardPage::toTimeChanged(const QTime& time)
{
    if (time < m_fromTimeEdit->time()) {
        m_fromTimeEdit->setTime(time);
    }
    updateActiveHours();
}

void SelectActiveHoursWizardPage::regionChanged(int)
{
    updateActiveHours();
}

// Rewrites the window cells of every row, reusing the zones built with the
// page. The model is silent while the cells change and then reports them in
// one block, so that the proxy sorts and filters once.
void SelectActiveHoursWizardPage::updateActiveHours()
{
    const int regionIndex = m_regionComboBox->currentIndex();
    // Index -1 means that the region box is empty. Leaving here also ensures at least one row for
    // the index rows - 1 below.
    if (m_regionTimeZones.empty() || regionIndex < 0) {
        m_tableView->resizeColumnsToContents();
        return;
    }
    const TimeZone& zone = m_regionTimeZones[static_cast<std::size_t>(regionIndex)];
    const QTime fromTime = m_fromTimeEdit->time();
    const QTime toTime = m_toTimeEdit->time();
    const Time from(fromTime.hour(), fromTime.minute(), fromTime.second(), zone);
    const Time to(toTime.hour(), toTime.minute(), toTime.second(), zone);
    // The length is the same in every region, so it is worked out once: 08:00 to 17:00 is nine
    // hours for each row.
    const QString duration = QString::fromStdString(to - from);
    const int rows = m_standardItemModel->rowCount();
    {
        // Blocks the model's signals up to the end of the inner braces. They must close before the
        // emit below, or that signal would be swallowed too and the view would not learn of the
        // new text.
        const QSignalBlocker blocker(m_standardItemModel);
        for (int row = 0; row < rows; ++row) {
            const TimeZone& rowZone = m_regionTimeZones[static_cast<std::size_t>(row)];
            m_standardItemModel->item(row, ActiveHoursColumn)
                ->setText(QStringLiteral("%1 - %2").arg(QString::fromStdString(from.getLocalTime(rowZone)),
                                                        QString::fromStdString(to.getLocalTime(rowZone))));
            m_standardItemModel->item(row, DurationColumn)->setText(duration);
        }
    }
    emit m_standardItemModel->dataChanged(m_standardItemModel->index(0, ActiveHoursColumn),
                                          m_standardItemModel->index(rows - 1, DurationColumn));
    // The other columns never change after the page is built.
    m_tableView->resizeColumnToContents(ActiveHoursColumn);
    m_tableView->resizeColumnToContents(DurationColumn);
}

void SelectActiveHoursWizardPage::showEveryRow()
{
    // The empty pattern set below matches every cell. Going back to the region column makes the
    // reset the same whichever filter was on before.
    m_sortFilterProxyModel->setFilterKeyColumn(RegionColumn);
    m_sortFilterProxyModel->setFilterFixedString(QString());
}

// Starts from an unfiltered table, then applies the ticked filter, if there is one. The radio
// buttons keep their state while the group box is unticked, so ticking it again brings the last
// filter back; before the first pick neither is ticked and every row stays.
void SelectActiveHoursWizardPage::toggleTableFilter(bool on)
{
    emit invalidateTableFilter();
    showEveryRow();
    if (!on) {
        return;
    }
    if (m_filterByContinentRadioButton->isChecked()) {
        filterTableByContinentActivated(m_continentComboBox->currentIndex());
    } else if (m_filterByTimezoneRadioButton->isChecked()) {
        filterTableByTimezoneActivated(m_timezoneComboBox->currentIndex());
    }
}

// Changing from one filter to the other fires both toggle slots. Qt unticks the old button before
// the new one reports itself, so the clearing below runs first and the new filter stands.
void SelectActiveHoursWizardPage::toggleFilterTableByContinent(bool on)
{
    if (on) {
        filterTableByContinentActivated(m_continentComboBox->currentIndex());
        return;
    }
    emit invalidateTableFilter();
    showEveryRow();
}

// Keeps the regions whose name begins with the continent.
void SelectActiveHoursWizardPage::filterTableByContinentActivated(int index)
{
    // When the user picks from the box while its button is off, this tick emits toggled, which
    // calls this method again through toggleFilterTableByContinent. By then the button is on, so
    // the inner call sets the filter without a further round, and the outer call sets the same
    // filter again.
    m_filterByContinentRadioButton->setChecked(true);
    emit invalidateTableFilter();
    m_sortFilterProxyModel->setFilterKeyColumn(RegionColumn);
    // The filter searches the whole name unless anchored: without the '^', "Indian" would also
    // keep "America/Indiana/Knox". An index of -1 gives an empty text and so a pattern that keeps
    // every row.
    m_sortFilterProxyModel->setFilterRegularExpression(
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(m_continentComboBox->itemText(index))));
    m_tableView->resizeColumnsToContents();
}

void SelectActiveHoursWizardPage::toggleFilterTableByTimezone(bool on)
{
    if (on) {
        filterTableByTimezoneActivated(m_timezoneComboBox->currentIndex());
        return;
    }
    emit invalidateTableFilter();
    showEveryRow();
}

// Keeps the regions whose standard-time abbreviation is the chosen one: the
// list offers whole abbreviations, so "EST" keeps no "AEST" row.
void SelectActiveHoursWizardPage::filterTableByTimezoneActivated(int index)
{
    // Ticks the button for a pick made in the box, with the same single nested call as in the
    // continent filter.
    m_filterByTimezoneRadioButton->setChecked(true);
    emit invalidateTableFilter();
    m_sortFilterProxyModel->setFilterKeyColumn(StandardAbbreviationColumn);
    m_sortFilterProxyModel->setFilterRegularExpression(QRegularExpression(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(m_timezoneComboBox->itemText(index)))));
    m_tableView->resizeColumnsToContents();
}
