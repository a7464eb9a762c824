// The active hours page over the built-in time-zone table: building the page,
// and one change of the from-time (every row's window recomputed), beside a
// bare loop of the same Time conversions for every region with the zones
// built beforehand.

#include "benchmarks/clientresources.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "library/core/lib/time.h"
#include "library/core/lib/timezone.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/gui/framework/resourcecopy.h"
#include "product/client/view/keys/wizards/selectactivehourswizardpage.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryFile>
#include <QTimeEdit>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One instance serves the whole process, created on first use. ACE_Null_Mutex means that creation
// takes no lock, so the first call must not race with another thread. main fills the table before
// any benchmark reads it.
TimeZoneDatabase& Database()
{
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

// Finds the editor through the label that names it as buddy, so the lookup depends on the exact
// text "From:". The result is null when no label matches or when the buddy is not a QTimeEdit, and
// the caller must check for it.
QTimeEdit* FromTimeEdit(const QWidget& page)
{
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->buddy() && label->text() == QLatin1String("From:")) {
            return qobject_cast<QTimeEdit*>(label->buddy());
        }
    }
    return nullptr;
}

void BM_HoursPageConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        // The page is destroyed at the end of each pass, so its teardown is timed along with its
        // construction.
        SelectActiveHoursWizardPage page(nullptr);
        benchmark::DoNotOptimize(&page);
    }
    state.counters["regions"] = static_cast<double>(Database().getTimeZoneDatabase().region_list().size());
}
BENCHMARK(BM_HoursPageConstruction)->Unit(benchmark::kMillisecond);

void BM_HoursPageFromTimeChange(benchmark::State& state)
{
    SelectActiveHoursWizardPage page(nullptr);
    QTimeEdit* from = FromTimeEdit(page);
    if (!from) {
        state.SkipWithError("no from-time editor");
        return;
    }
    int minute = 0;
    for (auto _ : state) {
        // Steps 1, 2, ... 59, 0, so each pass sets a time that differs from the one before.
        // QTimeEdit signals only a changed value, and repeating one time would measure nothing.
        minute = (minute + 1) % 60;
        from->setTime(QTime(8, minute));
    }
}
BENCHMARK(BM_HoursPageFromTimeChange)->Unit(benchmark::kMicrosecond);

// What an update cannot avoid: the two times in the chosen zone, each shown
// in every region's zone, and their span.
void BM_BareConversionLoop(benchmark::State& state)
{
    std::vector<TimeZone> zones;
    for (const std::string& region : Database().getTimeZoneDatabase().region_list()) {
        zones.emplace_back(region);
    }
    // The region is the default that main sets after loading the table.
    const TimeZone chosen(Database().getDefaultTimeZoneRegion());
    int minute = 0;
    for (auto _ : state) {
        minute = (minute + 1) % 60;
        // Only the from-time moves, as in the page's benchmark: the first pass spans 08:01 to
        // 17:00.
        const Time from(8, minute, 0, chosen);
        const Time to(17, 0, 0, chosen);
        std::string span = to - from;
        benchmark::DoNotOptimize(span);
        for (const TimeZone& zone : zones) {
            std::string window = from.getLocalTime(zone) + " - " + to.getLocalTime(zone);
            benchmark::DoNotOptimize(window);
        }
    }
}
BENCHMARK(BM_BareConversionLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ClientResources resources;
    if (!resources.textsInstalled()) {
        return 1;
    }
    // The file is deleted when this object goes out of scope, so it must outlive the load below.
    QTemporaryFile table;
    const QString tableName = utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.tmz"), table);
    if (tableName.isEmpty()) {
        return 1;
    }
    Database().loadFromFile(tableName.toStdString());
    Database().setDefaultTimeZone("Europe/Berlin");

    return RunApplicationBenchmarks(argc, argv);
}
