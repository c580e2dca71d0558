// A start and a save, recorded call by call, and every state of the folders that a crash during
// them or just after could leave (crash_states.h), each loaded as the program loads it at its
// next start.
// Whenever the crash comes, the next start must find the last sheet or the new one, never
// neither and never a mix; once the save has returned, the new one. A file that failed to load
// is never lost: it stays at its name or is set aside as <name>.bad.
#include "calculator/state/state_codec.h"
#include "calculator/state/state_file.h"
#include "tests/state/crash_states.h"
#include "tests/state/file_call_recorder.h"
#include "tests/state/file_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include <stdlib.h>

namespace brindale {
namespace {

namespace fs = std::filesystem;
using test::FileCall;
using test::FolderFiles;
using test::Recording;

constexpr size_t kSavedFields = 51;
constexpr size_t kLabels = 53;

std::string sheet(double first, const std::string& caption, size_t lines = kLabels)
{
    std::vector<double> values;
    for (size_t i = 0; i < kSavedFields; ++i)
        values.push_back(first + static_cast<double>(i) * 0.25);
    std::vector<std::string> captions;
    for (size_t i = 0; i < lines; ++i)
        captions.push_back(caption + " " + std::to_string(i));
    const std::vector<uint8_t> bytes = encodeState(values, captions);
    return {bytes.begin(), bytes.end()};
}

const std::string kLastSheet = sheet(2.5, "Hay");
const std::string kNewSheet = sheet(3.75, "Round bales, first cut");
// Ten captions for 53 labels: loading it stops with an error, so the next save sets it aside.
const std::string kUnloadable = sheet(9.0, "Cut off", 10);

// What the program restores from the file at the path at its next start; nothing when there
// is no file.
std::optional<DecodedState> restored(const std::string& path)
{
    const auto bytes = readStateFile(path);
    if (!bytes)
        return std::nullopt;
    return decodeState(*bytes, kSavedFields);
}

std::optional<DecodedState> decoded(const std::optional<std::string>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return decodeState(*bytes, kSavedFields);
}

bool same(const std::optional<DecodedState>& a, const std::optional<DecodedState>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->values == b->values && a->captions == b->captions;
}

struct Scenario {
    const char* name;
    std::optional<std::string> onDisk; // the file at the path before the save
    bool loadFailed;                   // it failed to load, so the save sets it aside first
    FolderFiles others;                // more files in the folder
    const char* folder = "";           // the sheet's folder under the top one, made at start
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

const Scenario kScenarios[] = {
    {"FirstSave", std::nullopt, false, {}},
    // With the new file of a save that was killed half-way, which the save removes.
    {"ReplacingTheLastSheet", kLastSheet, false, {{"tempfeed.tmp.k1LLd0", "half"}}},
    // With a file set aside at an earlier failed start, which the set-aside replaces.
    {"FirstSaveAfterAFailedLoad", kUnloadable, true, {{"tempfeed.tmp.bad", "earlier"}}},
    // The very first start: neither the sheet's folder nor the one that holds it is there yet,
    // as ~/.local/state/brindale on a new account.
    {"FirstSaveWithNoFolder", std::nullopt, false, {}, "state/brindale"},
};

struct Verdict {
    size_t states = 0;
    size_t afterReturn = 0;
    size_t failures = 0;
    std::string firstFailures;
};

class CrashStates : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        for (fs::path* dir : {&top, &scratch}) {
            char pattern[] = "/tmp/brindale-crash-XXXXXX";
            ASSERT_NE(::mkdtemp(pattern), nullptr);
            *dir = fs::canonical(pattern);
        }
        folder = sheetFolder(top);
        path = stateFilePath(folder);
        if (GetParam().onDisk)
            test::put(path, *GetParam().onDisk);
        for (const auto& [name, bytes] : GetParam().others)
            test::put(fs::path(folder) / name, bytes);
    }
    void TearDown() override
    {
        fs::remove_all(top);
        fs::remove_all(scratch);
    }

    std::string sheetFolder(const fs::path& under) const
    {
        return *GetParam().folder ? (under / GetParam().folder).string() : under.string();
    }

    // The program's own folder made at start, and the save as the window makes it when it
    // closes (the folder made again first, in case it went meanwhile).
    Recording recordSave() const
    {
        return test::recordFileCalls(top.string(), [this] {
            makeStateFolder(folder);
            makeStateFolder(folder);
            if (GetParam().loadFailed)
                setAsideUnreadable(path);
            writeStateFile(path, test::image(kNewSheet));
        });
    }

    // Lays each state out in the scratch folder and loads it from there.
    Verdict checkEveryState(const Recording& recording, const std::vector<FileCall>& calls) const
    {
        const Scenario& s = GetParam();
        const auto last = decoded(s.onDisk);
        const auto next = decoded(kNewSheet);
        const std::string scratchFile = stateFilePath(sheetFolder(scratch));
        Verdict verdict;
        // What the scratch folder holds: only the differences are written, each file anew (ext4
        // starts writing a file out at once when it is cut to nothing and written again).
        FolderFiles laidOut;
        test::forEachCrashState(recording.before, calls, [&](const test::CrashState& state) {
            for (const auto& [name, bytes] : laidOut) {
                const auto now = state.files.find(name);
                if (now == state.files.end() || now->second != bytes)
                    fs::remove(scratch / name);
            }
            for (const auto& [name, bytes] : state.files)
                if (auto was = laidOut.find(name); was == laidOut.end() || was->second != bytes) {
                    fs::create_directories((scratch / name).parent_path());
                    test::put(scratch / name, bytes);
                }
            laidOut = state.files;
            const auto atPath = restored(scratchFile);
            const bool unloadableKept = !s.loadFailed || same(restored(scratchFile + ".bad"), last);

            bool good;
            if (state.afterReturn)
                good = same(atPath, next) && unloadableKept;
            else if (same(atPath, next))
                good = unloadableKept;
            else // set aside and the new sheet not yet in place: the next start shows a fresh sheet
                good = same(atPath, last) || (s.loadFailed && !atPath && unloadableKept);

            ++verdict.states;
            verdict.afterReturn += state.afterReturn;
            if (!good && verdict.failures++ < 3)
                verdict.firstFailures += "\n  " + state.how;
        });
        return verdict;
    }

    fs::path top; // the recorded folder, which holds the sheet's
    fs::path scratch;
    std::string folder;
    std::string path;
};

TEST_P(CrashStates, EveryStateHoldsTheLastSheetOrTheNewOne)
{
    const Recording recording = recordSave();
    // A call the recorder does not know (another way to write or rename) would leave the
    // folder other than the recorded calls say.
    test::FolderImage everything = recording.before;
    for (const FileCall& call : recording.calls)
        test::apply(everything, call);
    const test::FolderImage real = test::readTree(top.string());
    ASSERT_EQ(everything.files(), real.files()) << "the save made a change that was not recorded";
    ASSERT_EQ(everything.folders, real.folders) << "a folder was made that was not recorded";

    const Verdict verdict = checkEveryState(recording, recording.calls);
    std::cout << "[ crashes  ] " << GetParam().name << ": " << recording.calls.size() << " calls, " << verdict.states
              << " crash states checked (" << verdict.afterReturn << " after the save returned)\n";
    EXPECT_EQ(verdict.failures, 0u) << verdict.failures << " of " << verdict.states
                                    << " states lose or mix the sheet, among them:" << verdict.firstFailures;
}

// The test above is only as good as its model: without any one of the flushes of the start and
// the save, some state must lose the sheet.
TEST_P(CrashStates, EachFlushOfTheSaveIsNeeded)
{
    const Recording recording = recordSave();
    size_t flushes = 0;
    for (size_t i = 0; i < recording.calls.size(); ++i) {
        const FileCall::Kind kind = recording.calls[i].kind;
        if (kind != FileCall::Kind::FlushFile && kind != FileCall::Kind::FlushFolder)
            continue;
        ++flushes;
        std::vector<FileCall> without = recording.calls;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        const Verdict verdict = checkEveryState(recording, without);
        std::cout << "[ crashes  ] " << GetParam().name << " without " << recording.calls[i].text << ": "
                  << verdict.failures << " of " << verdict.states << " states lose or mix the sheet\n";
        EXPECT_GT(verdict.failures, 0u) << "no state needs " << recording.calls[i].text;
    }
    EXPECT_GE(flushes, 2u) << "the file and the folder are both flushed";
}

INSTANTIATE_TEST_SUITE_P(Saves, CrashStates, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brindale
