#pragma once

#include <QStringList>
#include <QtGlobal>

// The program that proves pages apart from the window (product/proof): it
// reads a page's layout and steps from the proof (PageProof, through
// proofpipe), puts each step into one document as the window will (the
// first parsed as a page, each further one inserted at its end, so that a
// step is laid out after what the steps before it left), lays it out,
// paints every band of the page that the step reaches, wherever it falls
// (each band two views high, so that any view of the step lies in one), and
// answers with the processor time that the step's layout and its dearest
// band took it. Before it says it is ready, while it waits as the spare, it
// proves a small page of its own of what the Reading form writes, untimed:
// what the toolkit pays once in a process (its fonts, its first import,
// layout and paint) is no page's. It proves one page; the proof ends
// it once the page's verdict is in, or kills it as soon as a step runs past
// its allowance. A step that spends past its allowance of processor time
// ends the program itself, at once (a step that never ends would otherwise
// be found only by the wall's cap), and so does a page whose bands, added
// up, take it past the whole page's allowance.
class ProofChild
{
public:
    // The most address space the program may take: a page that needs more
    // ends it, and the page shows plain.
    static constexpr quint64 MemoryBytes = quint64(1) << 30;

    // For tests: what the program does wrong at a step of its page (the
    // argument "--fault=<what>@<step>"): abort, spin on the processor once
    // the step is laid out until the step is just past its allowance and
    // answer so (its own timer put off: its answer finds it too costly),
    // burn the processor without end (the program's timer ends it), fall
    // silent, stop itself (SIGSTOP: it runs no more, and its processor's
    // clock stands still), or answer with a garbled frame. At "@warm-up" it
    // goes wrong as it warms up, before it says it is ready.
    enum class Fault
    {
        None,
        Abort,
        Spin,
        Burn,
        Silent,
        Stop,
        Garble
    };
    static constexpr int WarmingUp = -2;
    struct Faults
    {
        Fault fault = Fault::None;
        // The step, or WarmingUp.
        int step = -1;
        // The argument "--processor-clock=still": the program's processor
        // clock stands still, and no step costs anything by it (the proof's
        // wall clock alone judges them): for tests whose subject is not what
        // a step costs the program, on a machine of any speed.
        bool stillClock = false;
        // The argument "--processor-clock=lines:<milliseconds>": the
        // program's processor clock stands still but as it paints a band,
        // which costs that many milliseconds for each line whose place lies
        // in the band (lines stacked in one spot each): for tests whose
        // subject is which bands a step paints and how they are added up,
        // on a machine of any speed and load.
        int lineMilliseconds = 0;
    };
    static Faults FaultsOf(const QStringList& arguments);

    // Bounds the program's memory (none under AddressSanitizer, which
    // reserves far more address space than it uses) and leaves no core.
    static void BoundMemory();
    // Proves the page that comes through `in`, answering through `out`,
    // until the proof is gone; the program's exit status.
    static int run(int in, int out, const Faults& faults);
};
