#!/usr/bin/env python3
"""Fails when a test waits under a limit of wall-clock time, or drops what a
wait on the event loop says of its condition. A machine slower
or busier than the one the test was written on runs past the limit, and the
test fails for the machine's sake; a Qt test macro in a gtest body is worse:
when it fails it returns from the body unseen, and the test passes. A wait
for the client's own work turns the event loop through
testsupport::TurnUntil (tests/support/turnuntil.h) with a gtest assertion on
its outcome, or waits on the thing itself with no time of its own; a wait
that never ends is the test's time-out. A deadline of the client's own is
counted through its seams (a clock the test drives, the transport's count of
expiries).

    scripts/check-test-waits.py [<build-dir> | <source-dir>]

Given a build folder (one with compile_commands.json), the sources are its
CMake source folder's and each is read with the flags the build compiles it
with (scripts/clangsource.py), a header or a source no target compiles with
those of every test source together; given a source folder, with those of
its newest build, or the system's Qt and GoogleTest headers.

Qt's test macros (QTRY_*, QVERIFY*, QCOMPARE*, QFAIL, QSKIP, QEXPECT_FAIL...)
are found in the text: they are names, and no other name spells them. Every
other wait is found in what the code calls, as the compiler reads it
(libclang): a wait through an `auto` variable, a spy held by a smart pointer
or a process reached through a reference is the same call. Refused: a spy's
wait, QTest::qWait, qWaitFor and qWaitForWindow*, a device's or process's
waitFor* with a time or the default one (-1 waits without), a sleep
(std::this_thread, usleep, QThread, qSleep), QThread::wait with a time, a
timed wait of the standard library (a condition's or future's wait_for),
QElapsedTimer and QDeadlineTimer, a std::chrono clock's now(), an event
loop that a timer ends, and a timer that re-arms the function it stands in
and counts its turns (a count handed on, or counted in its callable): the
count is a limit of so many turns of so many milliseconds. Only the files whose text names one of these are
parsed, and a file libclang cannot read without errors fails the check: an
unresolved call names no callee.

A wait on the event loop says whether it ended on its condition, and a test
that drops that goes on in a state it never reached. Each road the compiler
gives a value is followed from the call of testsupport::TurnUntil or of a
wait helper (a function or lambda of the tests that returns what such a
wait returned: ProofsEnded, PagesIn, a lambda around TurnUntil, one that
returns it as another type or through a variable): conversions, casts,
operators, a conditional's branches and std::optional carry it. Refused: the
value dropped (a statement of its own, the first or third part of a for,
the statement before the condition of an if, cast to void, the left side of
a comma, or given to an assignment that keeps nothing, std::ignore's); kept
in a variable (made with it, assigned it, or a copy) that nothing reads;
given to a function of the tests (an operator, a lambda) that never reads
the parameter it takes it by, or whose body the unit does not hold (a
function of the libraries, gtest's assertions among them, reads it);
put into a tuple, a pair or braces, or bound by a structured binding, whose
parts the check does not follow (std::tie(std::ignore, ...) = ...); and a
wait handed on where it is not called (a lambda given to a std::function
or a timer, TurnUntil given to std::invoke): its result goes to whoever
calls it. A lambda is seen called only directly or through a variable of
its own type. Each wait is told by the callee the compiler resolves, so a
using-declaration, a namespace alias or a wrapper does not hide it. A wait
that may end without its condition on purpose uses its result in an
expression, with a comment on why. libclang does not show the statement
before a switch's condition: a switch with one is refused, as a wait there
would go unseen. The files that name such a wait only where ASSERT_TRUE or
EXPECT_TRUE takes its value at once are not parsed; a helper is found in
the files that define it, and the files that name one a header defines are
parsed then.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

# The waits that may stay, each by file, function and form, with why: they
# wait for no outcome, or are the helper every other wait goes through.
ALLOWED = [
    ("tests/support/proofseams.h", "testsupport::HeldProofStep::awaitStep", "timed wait",
     "looks at the worker's step and whether a proof still runs, a millisecond at a time, with no limit"),
    ("tests/support/scriptedresolver.h", "testsupport::ScriptedResolver::resolve", "timed wait",
     "the scripted lookup's own length, cut short by release(); it waits for no outcome"),
    ("tests/support/wizardpagetestsupport.cpp", "wizardtest::Settle", "QElapsedTimer",
     "lets a wizard's queued events run for a fixed while; it waits for no outcome"),
    ("tests/support/exchangeclock.h", "testsupport::ExchangeClock", "clock",
     "the clock that tests drive: it counts the time spent in exchanges, and waits for nothing"),
    ("tests/gui/richtext/pageproof_test.cpp", "PageProofTest_AWorkerWaitsWhileTheWindowLaysAStepOut_Test::TestBody",
     "sleep", "gives a worker that would not wait the time to prove a step; one that waits passes at any speed"),
    ("tests/gui/richtext/proofchild_test.cpp", "PaintsHeldUp::eventFilter", "sleep",
     "holds a paint up as a busy machine does, a time past the allowance it is to pass; it waits for no outcome"),
    ("tests/view/messages/editor/messageeditor_test.cpp",
     "MessageEditorTest_AllVerifiedShowsOnlyForConfirmationZeroAndNoAttachmentsShowNothing_Test::TestBody", "qWait",
     "gives a box that must not show the time to show; it waits for no outcome"),
    ("tests/view/messages/browser/messagebrowserwindow_test.cpp",
     "messagebrowsertest::MessageBrowserTest_ASecondClickWhileThePaneFillsOpensOnceItIsWhole_Test::TestBody", "qWait",
     "gives a second opening that must not happen the time to happen; it waits for no outcome"),
    ("tests/network/exchange_test.cpp",
     "ServerExchange_WhatTheClientDoesBetweenExchangesSpendsNoneOfASharedDeadline_Test::TestBody", "sleep",
     "the client's own work between exchanges, longer than the deadline; it waits for no outcome"),
    ("tests/network/exchange_test.cpp", "ServerExchange_TheTestsClockStandsStillBetweenExchanges_Test::TestBody",
     "sleep", "the client's own work before it asks, longer than the deadline; it waits for no outcome"),
    ("tests/component/servercall_test.cpp", "ActionDeadlineTest_TheUsersAnswerIsNotTheServersTime_Test::TestBody",
     "sleep", "the user's time to answer, longer than the deadline; it waits for no outcome"),
    ("tests/client/clientprocess_test.cpp",
     "ClientProcess_SigintAndSigtermEndTheClientWithStatusOneAndAMessage_Test::TestBody", "sleep",
     "lets the client's event loop run before the signal, which must end it wherever it stands"),
    ("tests/client/clientprocess_test.cpp",
     "ClientProcess_SigtermWhileARequestWaitsForTheServerEndsTheClient_Test::TestBody", "sleep",
     "lets the request reach its wait before the signal, which must end the client wherever it stands"),
    ("tests/client/clientprocess_test.cpp", "ClientProcess_SigpipeDoesNotEndTheClient_Test::TestBody", "waitFor",
     "gives a client that SIGPIPE would end the time to end; it waits for no outcome"),
    # The client's own deadlines are real time on the wire: these measure
    # that an exchange lasted at least its deadline, which a slower machine
    # only lengthens.
    ("tests/network/exchange_test.cpp",
     "ServerExchange_TrickledReplyFailsAtTheDeadlineOfTheWholeExchange_Test::TestBody", "clock",
     "measures that the exchange lasted its deadline, a lower bound; it waits for nothing"),
    ("tests/network/exchange_test.cpp", "ServerExchange_ExchangesUnderASharedDeadlineEndTogetherByIt_Test::TestBody",
     "clock", "measures that the exchanges lasted their deadline, a lower bound; it waits for nothing"),
    ("tests/network/resolution_test.cpp", "Resolution_SlowLookupIsBoundedByTheExchangesOneDeadline_Test::TestBody",
     "clock", "measures that the exchange lasted the lookup or the deadline, a lower bound; it waits for nothing"),
    ("tests/testserver/faults_test.cpp", "TestServerFaultDelay_HoldsTheReplyBack_Test::TestBody", "clock",
     "measures that the server held its reply, a lower bound; it waits for nothing"),
    ("tests/testserver/faults_test.cpp", "TestServerFaultTrickle_SendsTheWholeReplyAByteAtATime_Test::TestBody",
     "clock", "measures that the server trickled its reply, a lower bound; it waits for nothing"),
]

# Qt's test macros, each of which returns from the function it is in.
QT_TEST_MACRO = re.compile(
    r"\b(QTRY_[A-Z_]+|QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH[A-Z_]*|QWARN|"
    r"QTEST[A-Z_]*|QBENCHMARK[A-Z_]*|QFINDTESTDATA)\b")
# The names through which a file can wait: the files that name none are not
# parsed.
WAIT_NAME = re.compile(
    r"\b(qWait\w*|qSleep|sleep_for|sleep_until|u?sleep|nanosleep|msleep|QDeadlineTimer|QElapsedTimer|"
    r"elapsed|hasExpired|remainingTime)\b|"
    r"\b(wait|wait_for|wait_until|try_lock_for|try_lock_until|try_acquire_for|try_acquire_until|now|"
    r"waitFor(Started|Finished|ReadyRead|BytesWritten|Connected|Disconnected|Encrypted|NewConnection))\s*\(")
# A name written where a gtest assertion does not take its value at once:
# the files that name a wait on the event loop only so are not parsed.
UNASSERTED = r"(?<!ASSERT_TRUE\()(?<!EXPECT_TRUE\()(?<!ASSERT_TRUE\(testsupport::)(?<!EXPECT_TRUE\(testsupport::)"


def names_unasserted(names):
    """Finds any of the names (of waits on the event loop) but where an
    assertion takes its value, in code whose space after an opening
    parenthesis is taken out (unasserted_code)."""
    return re.compile(UNASSERTED + r"\b(" + "|".join(map(re.escape, sorted(names))) + r")\b")


def unasserted_code(code):
    return re.sub(r"\(\s+", "(", code)


# A timer that ends an event loop by its quit() or exit(), or that may re-arm
# the function it stands in.
TIMER = re.compile(r"\bsingleShot\b")
LOOP_END = re.compile(r"\b(quit|exit)\b")

def code_of(text):
    """The source without comments, literals and #include lines."""
    return re.sub(r"^[ \t]*#[ \t]*include[^\n]*", "", clangsource.code_of(text), flags=re.M)


def may_rearm(code):
    """Whether a timer of the code names the function it stands in: it may
    re-arm it (libclang tells)."""
    defined = clangsource.functions(code)
    for match in TIMER.finditer(code):
        function = clangsource.function_at(defined, match.start())
        opening = code.find("(", match.end())
        if function is None or opening < 0:
            continue
        arguments = code[opening:clangsource.matching(code, opening, "(", ")") + 1]
        if re.search(r"\b" + re.escape(function.short) + r"\s*(?:<[^;(){}]*>)?\s*\(", arguments):
            return True
    return False


def source_root(build):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit(build + ": no CMAKE_HOME_DIRECTORY in CMakeCache.txt")


FUNCTIONS = {"FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "FUNCTION_TEMPLATE",
             "CONVERSION_FUNCTION"}
PROCESS_CLASSES = {"QIODevice", "QProcess", "QAbstractSocket", "QTcpSocket", "QLocalSocket", "QUdpSocket",
                   "QSslSocket", "QFileDevice", "QSerialPort"}
SLEEPS = {"std::this_thread::sleep_for", "std::this_thread::sleep_until", "usleep", "sleep", "nanosleep",
          "QThread::sleep", "QThread::msleep", "QThread::usleep", "QTest::qSleep"}


# The standard library's waits with a time: a condition, a future, a timed
# lock.
TIMED_WAITS = {"wait_for", "wait_until", "try_lock_for", "try_lock_until", "try_acquire_for", "try_acquire_until"}


def tokens_of(cursor):
    return [token.spelling for token in cursor.get_tokens()]


def no_limit(argument):
    """Whether an argument spells a wait without a time of its own."""
    text = "".join(tokens_of(argument))
    return text in ("-1", "QDeadlineTimer::Forever", "QDeadlineTimer(QDeadlineTimer::Forever)",
                    "std::numeric_limits<unsigned long>::max()", "ULONG_MAX")


def explicit_arguments(call, path):
    """The arguments written at the call, without the defaulted ones."""
    return [argument for argument in call.get_arguments()
            if argument.extent.start.file is not None and argument.extent.start.file.name == path
            and list(argument.get_tokens())]


def refers_to_loop_quit(cursor):
    for node in cursor.walk_preorder():
        referenced = node.referenced
        if referenced is not None and referenced.kind.name == "CXX_METHOD" and \
                clangsource.qualified(referenced) in ("QEventLoop::quit", "QEventLoop::exit"):
            return True
    return False


def callees(call):
    """What a call may reach: its callee, or, in a template where the callee
    waits for the template's types, every function its name stands for."""
    if call.referenced is not None:
        return [call.referenced]
    for child in call.get_children():
        named = child.referenced
        if named is not None and named.kind.name == "OVERLOADED_DECL_REF":
            library = clangsource.cindex().conf.lib
            return [library.clang_getOverloadedDecl(named, index)
                    for index in range(library.clang_getNumOverloadedDecls(named))]
        break
    return []


def rearms_counting(call, function):
    """Whether a timer's call re-arms the function it stands in and counts
    its turns: the function called again from the timer with a count handed
    on (a parameter plus or minus), or the timer's callable counting (++,
    --, +=, -=). The count is a limit of wall-clock time: so many turns of
    so many milliseconds."""
    if function is None or not any(clangsource.qualified(c) == "QTimer::singleShot" for c in callees(call)):
        return False
    usr = function.get_usr()
    for node in call.walk_preorder():
        if node.kind.name != "CALL_EXPR" or not any(c.get_usr() == usr for c in callees(node)):
            continue
        if any(token in ("+", "-") for argument in node.get_arguments() for token in tokens_of(argument)) or \
                any(token in ("++", "--", "+=", "-=") for token in tokens_of(call)):
            return True
    return False


# The wait on the event loop that every wait helper ends in.
TURN_UNTIL = "testsupport::TurnUntil"
# The nodes that only carry the value of the one beneath: implicit
# conversions, temporaries, parentheses.
CARRIERS = {"UNEXPOSED_EXPR", "PAREN_EXPR"}
VOID_CASTS = {"CSTYLE_CAST_EXPR", "CXX_STATIC_CAST_EXPR", "CXX_FUNCTIONAL_CAST_EXPR"}
# The statements with a header in parentheses, whose children after it are
# statements of their own.
HEADED = {"IF_STMT", "WHILE_STMT", "FOR_STMT", "SWITCH_STMT", "CXX_FOR_RANGE_STMT"}


def definition_key(callee):
    """Where a function is defined, the same for a call's callee as for its
    definition: a template's specialization is told by its template, a
    lambda's call operator by the lambda."""
    template = clangsource.cindex().conf.lib.clang_getSpecializedCursorTemplate(callee)
    if template is not None:
        callee = template
    if clangsource.qualified(callee) == TURN_UNTIL:
        return TURN_UNTIL
    return clangsource.spelled_at(callee.get_definition() or callee)


def lambda_key(lambda_expression):
    """A lambda's key, as definition_key gives its call operator's."""
    return clangsource.spelled_at(lambda_expression)


def type_key(type):
    """The key of the lambda whose closure the type is (as lambda_key),
    or of whatever class declares it."""
    declaration = type.get_canonical().get_declaration()
    if declaration is None or declaration.kind.name == "NO_DECL_FOUND":
        return None
    return clangsource.spelled_at(declaration)


def own_nodes(body):
    """The nodes of a function's body that are its own, not those of a
    lambda or a class it defines."""
    for child in body.get_children():
        if child.kind.name in FUNCTIONS or child.kind.name in ("LAMBDA_EXPR", "CLASS_DECL", "STRUCT_DECL"):
            continue
        yield child
        yield from own_nodes(child)


def carried(value, seen=None):
    """The calls whose value a returned value carries: through what keeps
    a value (conversions, parentheses, operators but an assignment, a
    conditional's branches, a cast, a single value's holder) and through a
    local variable to what it was made of."""
    seen = set() if seen is None else seen
    stack = [value]
    while stack:
        node = stack.pop()
        kind = node.kind.name
        children = list(node.get_children())
        if kind == "CALL_EXPR":
            if node.referenced is None or not holds_one(node):
                yield node
                continue
            stack += children[1:] if list_callee(node) else children
        elif kind in CARRIERS or kind in VALUE_CASTS or kind == "UNARY_OPERATOR":
            stack += [child for child in children if child.kind.is_expression()]
        elif kind == "BINARY_OPERATOR" and operator_of(node) not in ASSIGNMENTS:
            stack += children[1:] if operator_of(node) == "," else children
        elif kind == "CONDITIONAL_OPERATOR":
            stack += children[1:]
        elif kind == "DECL_REF_EXPR" and node.referenced is not None and node.referenced.kind.name == "VAR_DECL" \
                and node.referenced.hash not in seen:
            seen.add(node.referenced.hash)
            stack += [child for child in node.referenced.get_children() if child.kind.is_expression()][-1:]


def called_name(call):
    """The name a call is made through: a lambda's, for its call operator."""
    if call.spelling == "operator()":
        callee = next(iter(call.get_children()), None)
        while callee is not None and callee.kind.name in CARRIERS and list(callee.get_children()):
            callee = next(iter(callee.get_children()))
        if callee is not None and callee.spelling:
            return callee.spelling
    return call.spelling


def returned_calls(function):
    """The callees' keys of the calls whose value a function returns
    (carried)."""
    keys = set()
    for node in own_nodes(function):
        if node.kind.name != "RETURN_STMT":
            continue
        value = next(iter(node.get_children()), None)
        if value is None:
            continue
        for inner in carried(value):
            if inner.referenced is not None:
                keys.add(definition_key(inner.referenced))
    return keys


def wait_helpers(unit, root):
    """The waits on the event loop that the tests of the unit define: the
    keys (definition_key) of testsupport::TurnUntil and of every function
    or lambda of the tests that returns what one of them returned; and the
    names of those that headers define, for the files that call them."""
    tests = os.path.join(root, "tests") + os.sep
    returning = {}
    for top in clangsource.tops_within(unit, lambda name: name.startswith(tests)):
        for node in clangsource.walk(top):
            kind = node.kind.name
            if kind == "LAMBDA_EXPR" or kind in FUNCTIONS and node.is_definition():
                calls = returned_calls(node)
                if calls:
                    key = clangsource.spelled_at(node)
                    returning[key] = (calls, node.spelling if kind != "LAMBDA_EXPR" else "")
    waits = {TURN_UNTIL}
    grown = True
    while grown:
        grown = False
        for key, (calls, _) in returning.items():
            if key not in waits and calls & waits:
                waits.add(key)
                grown = True
    # Another file calls only a helper that a header defines.
    return waits, {returning[key][1] for key in waits
                   if key in returning and returning[key][1] and key[0].endswith(".h")}


def header_of(statement):
    """The parentheses of a statement's header, as (the offsets of the
    semicolons at their top, that part it, not those of a lambda or a call
    within; the offset of the closing one), or None."""
    tokens = list(statement.get_tokens())
    opening = next((i for i, token in enumerate(tokens) if token.spelling == "("), None)
    if opening is None:
        return None
    depth, semicolons = 0, []
    for token in tokens[opening:]:
        spelling = token.spelling
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(spelling, 0)
        if depth == 0:
            return semicolons, token.extent.start.offset
        if depth == 1 and spelling == ";":
            semicolons.append(token.extent.start.offset)
    return None


def header_part(node, parent):
    """Where the node stands in the parentheses of a statement's header, as
    (the part it is in, counted from 0, the number of parts). None for a
    node past the header: the statement the header heads."""
    header = header_of(parent)
    start = node.extent.start.offset
    if header is None or start > header[1]:
        return None
    semicolons = header[0]
    return sum(1 for offset in semicolons if offset < start), len(semicolons) + 1


def dropped_in_header(node, parent):
    """How a header's part drops its value, or None where the statement
    reads it: a for's first and third parts, and the statement before the
    condition of an if, a switch or a range for, are statements of their
    own."""
    where = header_part(node, parent)
    if where is None:
        return "a statement of its own"
    part, parts = where
    if parent.kind.name == "FOR_STMT":
        if part == 1:
            return None
        return "the first part of a for" if part == 0 else "the third part of a for"
    if part < parts - 1:
        return "the statement before the condition"
    return None


def operator_of(binary):
    """The operator of a binary expression: the token after its left side
    (by where its tokens are spelt: within a macro's argument, its extent is
    the macro's)."""
    left = next(iter(binary.get_children()), None)
    tokens = list(left.get_tokens()) if left is not None else []
    if not tokens:
        return None
    end = tokens[-1].extent.start.offset
    return next((token.spelling for token in binary.get_tokens() if token.extent.start.offset > end), None)


def keeps_nothing(assignment):
    """Whether an assignment's operator keeps nothing of what it is given:
    a const operator= of a class with no members (std::ignore's, whatever
    the object is called)."""
    callee = assignment.referenced
    if callee is None or callee.spelling != "operator=" or not callee.is_const_method():
        return False
    owner = callee.semantic_parent
    return owner is not None and not any(child.kind.name in ("FIELD_DECL", "CXX_BASE_SPECIFIER")
                                         for child in owner.get_children())


# The holders of several values, and what makes one: the check does not
# follow a value into one of its parts.
PARTED = {"std::tuple", "std::pair", "std::array"}
PARTED_MAKERS = {"std::make_tuple", "std::make_pair", "std::forward_as_tuple", "std::tie", "std::tuple_cat",
                 "std::to_array"}
# The holders of one value, whose value is the one they were given.
HOLDERS_OF_ONE = {"std::optional"}
HOLDER_MAKERS = {"std::make_optional"}
ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}
VALUE_CASTS = VOID_CASTS | {"CXX_CONST_CAST_EXPR", "CXX_REINTERPRET_CAST_EXPR"}


def owner_and_name(call):
    """The qualified name of the class of a call's callee (a constructor's
    class), and that of the callee."""
    name = clangsource.qualified(call.referenced)
    return (name.rsplit("::", 1)[0] if "::" in name else ""), name


def holds_one(call):
    """Whether a call makes a holder of the one value it is given."""
    owner, name = owner_and_name(call)
    return owner in HOLDERS_OF_ONE and call.referenced.kind.name == "CONSTRUCTOR" or name in HOLDER_MAKERS


def list_callee(call):
    """Whether a call's first child names what it calls (not a
    constructor's argument)."""
    return call.referenced.kind.name != "CONSTRUCTOR"


def parted(call):
    """Whether a call puts what it is given into a holder of several
    values."""
    owner, name = owner_and_name(call)
    return owner in PARTED and call.referenced.kind.name == "CONSTRUCTOR" or name in PARTED_MAKERS


def strip(node):
    """The expression beneath conversions and parentheses."""
    while node.kind.name in CARRIERS and len(list(node.get_children())) == 1:
        node = next(iter(node.get_children()))
    return node


def fate(node, ancestors, tests):
    """Where a value goes: ("dropped", how), ("kept", the variable it is
    kept in), ("written", None) for a variable assigned, ("given", the
    parameter, the function) for a function of the tests (under `tests`)
    that takes it, ("unseen", how) for one whose body is not in the unit,
    ("parted", how) where it goes into a holder whose parts the
    check does not follow, or None where it is read. Conversions, casts,
    operators, a conditional's branches and a holder of one value carry
    the value of what they are given: the whole dropped drops it. A
    statement of its own (a header's part that is one too), a cast to void,
    the left side of a comma and an assignment that keeps nothing drop it."""
    index = len(ancestors) - 1
    while index >= 0:
        parent = ancestors[index]
        kind = parent.kind.name
        first = next(iter(parent.get_children()), None) == node
        if kind in CARRIERS or kind == "UNARY_OPERATOR":
            node, index = parent, index - 1
            continue
        if kind in ("BINARY_OPERATOR", "COMPOUND_ASSIGNMENT_OPERATOR"):
            operator = operator_of(parent)
            if operator == "," and first:
                return ("dropped", "the left side of a comma")
            if operator in ASSIGNMENTS:
                if first:
                    return ("written", None)
                target = strip(next(iter(parent.get_children())))
                if target.kind.name == "DECL_REF_EXPR" and target.referenced is not None and \
                        target.referenced.kind.name == "VAR_DECL":
                    return ("kept", target.referenced)
                return None
            node, index = parent, index - 1
            continue
        if kind == "CONDITIONAL_OPERATOR" and not first:
            node, index = parent, index - 1
            continue
        if kind in VALUE_CASTS:
            if parent.type.get_canonical().kind.name == "VOID":
                return ("dropped", "cast to void")
            node, index = parent, index - 1
            continue
        if kind == "CALL_EXPR" and parent.referenced is not None and not (first and list_callee(parent)):
            if keeps_nothing(parent):
                return ("dropped", "given to an assignment that keeps nothing")
            if parted(parent):
                return ("parted", f"put into {parent.spelling}")
            if holds_one(parent):
                node, index = parent, index - 1
                continue
            return given_to(parent, node, tests)
        if kind == "INIT_LIST_EXPR":
            if len(list(parent.get_children())) == 1 and parent.type.get_canonical().kind.name not in \
                    ("RECORD", "CONSTANTARRAY", "INCOMPLETEARRAY"):
                node, index = parent, index - 1
                continue
            return ("parted", "put into braces")
        if kind == "VAR_DECL":
            return ("kept", parent)
        if kind == "UNEXPOSED_DECL":
            return ("parted", "bound by a structured binding")
        break
    if index < 0:
        return None
    parent = ancestors[index]
    kind = parent.kind.name
    how = None
    if kind in ("COMPOUND_STMT", "LABEL_STMT", "DEFAULT_STMT"):
        how = "a statement of its own"
    elif kind == "CASE_STMT" and list(parent.get_children())[-1] == node:
        how = "a statement of its own"
    elif kind == "DO_STMT" and list(parent.get_children())[0] == node:
        how = "a statement of its own"
    elif kind in HEADED:
        how = dropped_in_header(node, parent)
    return ("dropped", how) if how else None


def given_to(call, argument, tests):
    """Where an argument goes in a function of the tests that takes it, as
    ("given", its parameter, the function's definition), or None for a
    function of the libraries (gtest's assertions, Qt's, the standard
    library's), which reads what it is given. One of the tests whose body
    the unit does not hold is not seen: refused."""
    callee = call.referenced
    location = callee.location
    if location.file is None or not os.path.abspath(location.file.name).startswith(tests):
        return None
    definition = callee.get_definition()
    if definition is None:
        template = clangsource.cindex().conf.lib.clang_getSpecializedCursorTemplate(callee)
        definition = template.get_definition() if template is not None else None
    if definition is None:
        return ("unseen", f"given to {callee.spelling}, whose body the check does not see")
    arguments = list(call.get_arguments())
    index = next((i for i, given in enumerate(arguments) if given == argument), None)
    # A member operator takes its object as the call's first argument.
    if index is not None and callee.kind.name == "CXX_METHOD" and callee.spelling.startswith("operator") and \
            len(arguments) > len([c for c in definition.get_children() if c.kind.name == "PARM_DECL"]):
        index -= 1
    parameters = [child for child in definition.get_children() if child.kind.name == "PARM_DECL"]
    if index is None or not 0 <= index < len(parameters):
        return None
    return ("given", parameters[index], definition)


def parameter_read(parameter, definition, tests):
    """Whether a function reads a parameter it is given a wait's result
    by: where it is named, its value not dropped (kept, or given on, is
    read)."""
    stack = [(child, []) for child in definition.get_children()]
    while stack:
        node, ancestors = stack.pop()
        referenced = node.referenced if node.kind.name == "DECL_REF_EXPR" else None
        if referenced is not None and referenced == parameter:
            verdict = fate(node, ancestors, tests)
            if verdict is None or verdict[0] in ("kept", "given"):
                return True
        stack += [(child, ancestors + [node]) for child in node.get_children()]
    return False


def judge_call(call, path):
    """The form of wait a call makes, and why it is one; None for no wait."""
    callee = call.referenced
    if callee is None:
        return None
    name = clangsource.qualified(callee)
    short = callee.spelling
    owner = name.rsplit("::", 1)[0] if "::" in name else ""
    if name == "QSignalSpy::wait":
        return ("QSignalSpy::wait", "a spy's wait gives up after a time, five seconds when none is given")
    if name in ("QTest::qWait",):
        return ("qWait", "waits a fixed time for whatever it waits for")
    if name == "QTest::qWaitFor":
        return ("qWaitFor", "gives up after a time, five seconds when none is given")
    if name in ("QTest::qWaitForWindowExposed", "QTest::qWaitForWindowActive"):
        return ("qWaitForWindow", "gives up after a time, five seconds when none is given")
    if name in SLEEPS:
        return ("sleep", "a sleep is a guess at how long the work takes")
    if short.startswith("waitFor") and owner in PROCESS_CLASSES:
        arguments = explicit_arguments(call, path)
        if arguments and no_limit(arguments[0]):
            return None
        return ("waitFor", "gives up after a time, thirty seconds when none is given: pass -1")
    if name == "QThread::wait":
        arguments = explicit_arguments(call, path)
        if not arguments or no_limit(arguments[0]):
            return None
        return ("QThread::wait", "a thread's wait with a time gives up after it")
    if owner in ("QElapsedTimer", "QDeadlineTimer"):
        return (owner, "a bound of wall-clock time")
    if short == "now" and owner.startswith("std::chrono::"):
        return ("clock", "the wall clock read as a bound")
    if name.startswith("std::") and short in TIMED_WAITS:
        return ("timed wait", "gives up after its time")
    if name == "QTimer::singleShot" and refers_to_loop_quit(call):
        return ("QEventLoop", "an event loop ended by a timer gives up after its time")
    return None


def findings_in(path, flags):
    """Every wait in one file, (line, function, form, why), and the names
    of the wait helpers its unit defines."""
    cindex = clangsource.cindex()
    try:
        unit = clangsource.parse(path, flags)
    except cindex.TranslationUnitLoadError:
        return [(0, "", "unread", "libclang could not read the file")], set()
    # A call the compiler cannot resolve names no callee: a file read with
    # errors would hide the waits it makes.
    found = [(diagnostic.location.line, "", "unread", "libclang cannot read it: " + diagnostic.spelling)
             for diagnostic in unit.diagnostics if diagnostic.severity >= cindex.Diagnostic.Error]
    waits, helper_names = wait_helpers(unit, flags.root)
    tests = os.path.join(os.path.normpath(os.path.abspath(flags.root)), "tests") + os.sep
    # The variables that keep a wait's result (where, in which function),
    # and what becomes of each variable's value where it is named, told
    # when the whole file is seen: a loop may read it before it is kept.
    kept = {}
    named = {}

    keys = {}

    def key_of(callee):
        if callee.hash not in keys:
            keys[callee.hash] = definition_key(callee)
        return keys[callee.hash]

    def is_wait(call):
        return call.kind.name == "CALL_EXPR" and call.referenced is not None and key_of(call.referenced) in waits

    def judge_value(verdict, line, function, what):
        if verdict is None or verdict[0] == "written":
            return
        if verdict[0] == "given":
            if not parameter_read(verdict[1], verdict[2], tests):
                found.append((line, function, "dropped wait", f"{what} is given to {verdict[2].spelling}, which "
                                                              "never reads the parameter it takes it by"))
        elif verdict[0] == "kept":
            kept.setdefault(verdict[1].hash, (line, function, verdict[1].spelling))
        elif verdict[0] == "dropped":
            found.append((line, function, "dropped wait", f"{what} is dropped ({verdict[1]})"))
        elif verdict[0] == "unseen":
            found.append((line, function, "dropped wait", f"{what} is {verdict[1]}: assert on it first"))
        else:
            found.append((line, function, "dropped wait", f"{what} is {verdict[1]}, whose parts the check does not "
                                                          "follow: assert on it first"))

    def handed_on(node, ancestors, closure):
        """Whether a wait named or made where it is not called is handed
        on: only a call, or a variable of the lambda's own type (its calls
        are the lambda's), keeps its result in sight."""
        index = len(ancestors) - 1
        # A copy of a lambda is the lambda.
        while index >= 0 and (ancestors[index].kind.name in CARRIERS or closure and
                              ancestors[index].kind.name == "CALL_EXPR" and type_key(ancestors[index].type) == closure):
            node, index = ancestors[index], index - 1
        parent = ancestors[index] if index >= 0 else None
        if parent is None:
            return True
        if parent.kind.name == "CALL_EXPR" and next(iter(parent.get_children()), None) == node and \
                (parent.referenced is None or list_callee(parent)):
            return False
        return not (closure and parent.kind.name == "VAR_DECL" and type_key(parent.type) == closure)

    def visit(children, function, defined, ancestors):
        for child in children:
            location = child.location
            if location.file is None or location.file.name != path:
                continue
            kind = child.kind.name
            inner, inner_defined = function, defined
            if kind in FUNCTIONS and child.is_definition():
                inner, inner_defined = clangsource.qualified(child), child
            elif kind in ("CLASS_DECL", "STRUCT_DECL", "CLASS_TEMPLATE") and not function:
                inner = clangsource.qualified(child)
            if kind == "CALL_EXPR":
                verdict = judge_call(child, path)
                if verdict:
                    found.append((location.line, inner, verdict[0], verdict[1]))
                elif rearms_counting(child, defined):
                    found.append((location.line, inner, "counted timer",
                                  "a timer that re-arms itself so many times gives up after so many of its turns"))
                elif is_wait(child):
                    judge_value(fate(child, ancestors, tests), location.line, inner,
                                f"the result of {called_name(child)}")
            elif kind in ("DECL_REF_EXPR", "MEMBER_REF_EXPR") and child.referenced is not None:
                referenced = child.referenced
                if referenced.kind.name == "VAR_DECL":
                    named.setdefault(referenced.hash, []).append((fate(child, ancestors, tests), location.line, inner))
                    closure = type_key(referenced.type)
                    if closure in waits and handed_on(child, ancestors, closure):
                        found.append((location.line, inner, "handed-on wait",
                                      f"{child.spelling} waits, and is handed on where its result is not seen: "
                                      "call it where it is asserted"))
                elif referenced.kind.name in FUNCTIONS and referenced.spelling != "operator()" and \
                        key_of(referenced) in waits and handed_on(child, ancestors, None):
                    found.append((location.line, inner, "handed-on wait",
                                  f"{child.spelling} waits, and is named where it is not called: its result is "
                                  "not seen"))
            elif kind == "LAMBDA_EXPR" and lambda_key(child) in waits and \
                    handed_on(child, ancestors, type_key(child.type)):
                found.append((location.line, inner, "handed-on wait",
                              "a lambda that returns a wait's result is handed on where its result is not seen: "
                              "call it where it is asserted"))
            elif kind == "SWITCH_STMT" and (header_of(child) or ([], 0))[0]:
                found.append((location.line, inner, "unseen statement",
                              "libclang does not show the statement before a switch's condition, and a wait there "
                              "would go unseen: put it before the switch"))
            elif kind == "TYPE_REF":
                named_type = clangsource.qualified(child.referenced) if child.referenced is not None else ""
                if named_type in ("QElapsedTimer", "QDeadlineTimer"):
                    found.append((location.line, inner, named_type, "a bound of wall-clock time"))
            ancestors.append(child)
            visit(child.get_children(), inner, inner_defined, ancestors)
            ancestors.pop()

    def read(variable, seen):
        """Whether a variable's value is read where it is named, or through
        a variable it is kept in."""
        seen.add(variable)
        for verdict, _, _ in named.get(variable, []):
            if verdict is None or verdict[0] == "kept" and verdict[1].hash not in seen and \
                    read(verdict[1].hash, seen) or verdict[0] == "given" and \
                    parameter_read(verdict[1], verdict[2], tests):
                return True
        return False

    visit(clangsource.file_tops(unit, path), "", None, [])
    for variable, (line, function, name) in kept.items():
        for verdict, where, inner in named.get(variable, []):
            if verdict is not None and verdict[0] in ("parted", "unseen"):
                judge_value(verdict, where, inner, f"{name}, which keeps a wait's result,")
        if not read(variable, set()):
            found.append((line, function, "dropped wait", f"the wait's result is kept in {name}, which nothing reads"))
    return found, helper_names


def allowed(relative, function, form):
    for path, owner, allowed_form, _ in ALLOWED:
        if path == relative and allowed_form == form and (function == owner or function.startswith(owner + "::")):
            return True
    return False


def main(argv):
    where = os.path.abspath(argv[0] if argv else os.path.join(os.path.dirname(__file__), ".."))
    if os.path.exists(os.path.join(where, "compile_commands.json")):
        root, build = os.path.abspath(source_root(where)), where
    else:
        root, build = where, None

    problems = []
    parsed = []
    codes = {}
    turn_until = names_unasserted({"TurnUntil"})
    for path in map(str, clangsource.sources(root, ["tests"], (".cpp", ".h"))):
        relative = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as file:
            code = codes[path] = code_of(file.read())
        for number, line in enumerate(code.split("\n"), 1):
            for match in QT_TEST_MACRO.finditer(line):
                problems.append(f"{relative}:{number}: {match.group(1)}: a Qt test macro returns from the function "
                                "when it fails, and the gtest body passes: assert on testsupport::TurnUntil")
        if WAIT_NAME.search(code) or turn_until.search(unasserted_code(code)) or \
                TIMER.search(code) and (LOOP_END.search(code) or may_rearm(code)):
            parsed.append(path)

    flags = clangsource.Flags(root, build) if parsed else None
    if flags:
        flags.join_under("tests")
    # The files that call a wait helper by its name are read too, once the
    # files that define it are: a helper may wrap another.
    judged, helpers = [], set()
    while parsed:
        judged += zip(parsed, clangsource.parsed_each(parsed, findings_in, flags))
        helpers |= {name for _, result in judged if isinstance(result, tuple) for name in result[1]}
        done = {path for path, _ in judged}
        calling = names_unasserted(helpers) if helpers else None
        parsed = [path for path in codes
                  if path not in done and calling and calling.search(unasserted_code(codes[path]))]
    for path, result in judged:
        relative = os.path.relpath(path, root)
        found = result[0] if isinstance(result, tuple) else result
        for item in found:
            if len(item) != 4:  # The source could not be judged at all.
                problems.append(f"{relative}: not read: {item[-1]}")
                continue
            line, function, form, why = item
            if not allowed(relative, function, form):
                problems.append(f"{relative}:{line}: {form} in {function or 'file scope'}: {why}")

    return clangsource.verdict(problems, "  a wait under a wall-clock limit: wait through testsupport::TurnUntil"
                                         " (tests/support/turnuntil.h) and assert on its outcome;\n"
                                         "  a wait's result dropped: ASSERT_TRUE it (EXPECT_TRUE where the test"
                                         " goes on), or use it with a comment on why it may not come")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
