#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QTextDocument;

// What a page's proof (PageProof) is made with, handed to it as it is made:
// how proofs are made, the clock of their allowances, the hooks that tests
// reach the worker by, and the program that proves pages apart. A window's
// steps (ProvenSteps) hand over the seams they were given, else the
// program's: those that the program handed over once at its start (the
// client's main, a test program's environment, a fuzzer, a benchmark).
struct ProofSeams
{
    // How proofs are made: in a program of their own (the client's way), by
    // a worker thread in this process (where tests reach it by the hooks
    // below), or at once on the caller's thread, judging every page cheap
    // (Trusting) or every rich page too costly and every plain one cheap
    // (Refusing), for tests that are about something else or about the plain
    // form.
    enum class Mode
    {
        Child,
        Worker,
        Trusting,
        Refusing
    };
    // The clock of the allowances, in milliseconds.
    using Clock = std::function<qint64()>;
    // Called on the worker thread before each step it proves, with the
    // step's index.
    using StepHook = std::function<void(int step)>;
    // Called on the thread that builds a page handed over as its build,
    // before it builds it.
    using BuildHook = std::function<void()>;
    // Called on the worker thread with each step's document once it is laid
    // out (where the worker proves it itself, Mode::Worker).
    using LaidOutHook = std::function<void(const QTextDocument& document)>;

    Mode mode = Mode::Child;
    // The system's monotonic clock when empty.
    Clock clock;
    StepHook stepHook;
    BuildHook buildHook;
    LaidOutHook laidOutHook;
    // The program that proves pages, and its arguments (see
    // ProofChild::FaultsOf); the usual one (ProofProgram) when empty.
    QString childProgram;
    QStringList childArguments;

    // Whether proofs are made at once, on the caller's thread.
    bool provenAtOnce() const { return mode == Mode::Trusting || mode == Mode::Refusing; }

    // The seams that the program handed over (a program of its own, the
    // monotonic clock and no hooks, before it does).
    static ProofSeams OfProgram();
    // Hands over the program's seams. A change of the program that proves
    // pages kills the spare started for the one before.
    static void SetForProgram(ProofSeams seams);
};
