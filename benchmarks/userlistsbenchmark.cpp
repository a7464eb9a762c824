// The long user lists of the pickers and of the user-group browser, each
// beside a bare QListWidget that shows the same rows (the same texts, icon and
// records, built and appended in a plain loop):
// - Add All moves every unselected user of the user picker to its selected
//   list, and Remove All moves them back; both lists sort by name, like the
//   bare list of the comparison;
// - a group's members go into the browser's member list in reply order, like
//   the unsorted bare list.
// - single moves: the user highlights one user and presses Add, or Remove on
//   the right, 20 times over, in a picker of 50,000 users (all on the left,
//   or 25,000 on each side); beside it, a bare sorted list of 50,000 rows
//   takes one more row in, 20 times. A move should cost about what its
//   insertion costs, whatever the length of the lists.
// Every fill and every move ends when the lists have been laid out, on return
// to the event loop; the lists are shown, as the user sees them. Building the
// lists before and destroying them after are not timed. The time of a fill
// should grow about linearly with the number of rows.

#include "benchmarks/clientresources.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "benchmarks/runbenchmarks.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/pickers/selectuserswidget.h"

#include "user3.pb.h"

#include <QApplication>
#include <QIcon>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

// `count` users whose names come out of order, so that the sorted lists
// have work to do.
std::vector<zarv::data::User> Users(int count)
{
    std::vector<zarv::data::User> users;
    users.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        zarv::data::User user;
        user.set_user_id(1000 + index);
        user.set_user_first_name("First" + std::to_string(index));
        user.set_user_last_name("Last" + std::to_string((index * 7919) % count));
        users.push_back(user);
    }
    return users;
}

// The layout of the lists waits for the event loop.
void Settle(QListWidget& list)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(list.visualItemRect(list.item(0)));
}

// The user picker in a shown host, its lists reachable.
class Picker : public SelectUsersWidget
{
public:
    explicit Picker(QWidget* host)
        : SelectUsersWidget(host)
    {
        (new QVBoxLayout(host))->addLayout(getLayout());
    }

    void offer(const std::vector<zarv::data::User>& users)
    {
        for (const zarv::data::User& user : users) {
            offerUser(user);
        }
    }

    QListWidget& unselected() const { return *m_unselectedList; }
    QListWidget& selected() const { return *m_selectedList; }
};

void BM_PickerAddAll(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<QWidget>();
        auto* picker = new Picker(host.get());
        picker->offer(users);
        host->show();
        Settle(picker->unselected());
        state.ResumeTiming();
        picker->addAll();
        Settle(picker->selected());
        state.PauseTiming();
        const bool held = picker->selected().count() == state.range(0) && picker->unselected().count() == 0;
        host.reset();
        if (!ResumeAfterCheck(state, held, "Add All did not move every user")) {
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PickerAddAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PickerRemoveAll(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<QWidget>();
        auto* picker = new Picker(host.get());
        for (const zarv::data::User& user : users) {
            picker->addUser(user);
        }
        host->show();
        Settle(picker->selected());
        state.ResumeTiming();
        picker->removeAll();
        Settle(picker->unselected());
        state.PauseTiming();
        const bool held = picker->unselected().count() == state.range(0) && picker->selected().count() == 0;
        host.reset();
        if (!ResumeAfterCheck(state, held, "Remove All did not move every user")) {
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PickerRemoveAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A sorting list, as the picker's, filled with the same items in a loop.
void BM_BareSortedList(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<QListWidget>();
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setSortingEnabled(true);
        list->show();
        state.ResumeTiming();
        for (const zarv::data::User& user : users) {
            list->addItem(recorditems::NewUserItem(user));
        }
        Settle(*list);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareSortedList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The rows that the single moves take, spread over the list.
constexpr int SingleMoves = 20;

int MoveRow(int move, int count)
{
    return static_cast<int>((static_cast<long long>(move) * 7919) % count);
}

enum class Move
{
    Add,
    Remove
};

// 20 single Adds or Removes in a picker that holds the users: range(2) of
// them start in the list that the moves go to, the rest in the list they
// leave.
void BM_PickerSingleMoves(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)));
    const auto move = static_cast<Move>(state.range(1));
    const auto atDestination = static_cast<std::size_t>(state.range(2));
    state.SetLabel(move == Move::Add ? "Add" : "Remove");
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<QWidget>();
        auto* picker = new Picker(host.get());
        const std::size_t unselected = move == Move::Add ? users.size() - atDestination : atDestination;
        picker->offer(std::vector<zarv::data::User>(users.begin(), users.begin() + static_cast<long>(unselected)));
        for (std::size_t index = unselected; index < users.size(); ++index) {
            picker->addUser(users[index]);
        }
        host->show();
        Settle(picker->unselected());
        Settle(picker->selected());
        QListWidget& from = move == Move::Add ? picker->unselected() : picker->selected();
        const int countBefore = from.count();
        state.ResumeTiming();
        for (int each = 0; each < SingleMoves; ++each) {
            from.item(MoveRow(each, from.count()))->setSelected(true);
            if (move == Move::Add) {
                picker->add();
            } else {
                picker->remove();
            }
            Settle(picker->unselected());
            Settle(picker->selected());
        }
        state.PauseTiming();
        const bool held = from.count() == countBefore - SingleMoves
                          && picker->unselected().count() + picker->selected().count() == state.range(0);
        host.reset();
        if (!ResumeAfterCheck(state, held, "the moves did not move one user each")) {
            break;
        }
    }
}
// Picking 20 users one by one out of a group of 50,000, and moves between
// two lists of 25,000 each way.
BENCHMARK(BM_PickerSingleMoves)
    ->Args({50000, static_cast<int>(Move::Add), 0})
    ->Args({50000, static_cast<int>(Move::Add), 25000})
    ->Args({50000, static_cast<int>(Move::Remove), 25000})
    ->Unit(benchmark::kMillisecond);

// A bare sorting list of the same length takes 20 rows in, one at a time.
void BM_BareSingleInsertions(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)) + SingleMoves);
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<QListWidget>();
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setSortingEnabled(true);
        for (int index = 0; index < state.range(0); ++index) {
            list->addItem(recorditems::NewUserItem(users[static_cast<std::size_t>(index)]));
        }
        list->show();
        Settle(*list);
        state.ResumeTiming();
        for (int each = 0; each < SingleMoves; ++each) {
            list->addItem(recorditems::NewUserItem(users[static_cast<std::size_t>(state.range(0) + each)]));
            Settle(*list);
        }
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareSingleInsertions)->Arg(50000)->Unit(benchmark::kMillisecond);

// The members of a group as the browser lists them when the group is
// selected.
void BM_GroupMembers(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)));
    const QList<zarv::data::User> members(users.begin(), users.end());
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = std::make_unique<UserGroupMainPaneListWidget>(nullptr);
        pane->show();
        state.ResumeTiming();
        pane->addUserItems(members);
        Settle(*pane);
        state.PauseTiming();
        const bool held = pane->count() == state.range(0);
        pane.reset();
        if (!ResumeAfterCheck(state, held, "the pane does not hold every member")) {
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroupMembers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A plain list in reply order, as the member list, filled with the same items.
void BM_BareList(benchmark::State& state)
{
    const std::vector<zarv::data::User> users = Users(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<QListWidget>();
        list->show();
        state.ResumeTiming();
        for (const zarv::data::User& user : users) {
            list->addItem(recorditems::NewUserItem(user));
        }
        Settle(*list);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ClientResources resources;
    if (!resources.textsInstalled()) {
        return 1;
    }
    return RunApplicationBenchmarks(argc, argv);
}
