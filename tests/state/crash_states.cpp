/*
 * Plays a recorded list of calls back onto an image of a folder, once for each way a crash could
 * have kept or lost them. forEachCrashState stops after each number of calls, asks possibleFates
 * what may have become of the calls made so far, and applies each combination in call order to a
 * fresh copy of the starting image. A later flush leaves a call with a single fate, which keeps
 * the number of combinations down. States that come out equal reach the check once.
 */
#include "tests/state/crash_states.h"

#include <set>
#include <utility>

namespace brindale::test {

namespace {

using Kind = FileCall::Kind;

// A file's bytes are on disk once the file is flushed; a change of names once the folder that
// holds the names is.
bool flushedLater(const std::vector<FileCall>& calls, size_t call, size_t made)
{
    const FileCall& c = calls[call];
    const bool ofBytes = c.kind == Kind::Write || c.kind == Kind::Truncate;
    // Flushes beyond the calls made are not looked at: at the time of the crash they had not
    // happened, so they cover nothing.
    for (size_t later = call + 1; later < made; ++later) {
        const FileCall& f = calls[later];
        if (ofBytes ? f.kind == Kind::FlushFile && f.file == c.file
                    : f.kind == Kind::FlushFolder && f.folder == c.folder)
            return true;
    }
    return false;
}

// What may have become of one of the first `made` calls when the crash comes.
std::vector<Fate> possibleFates(const std::vector<FileCall>& calls, size_t call, size_t made)
{
    const FileCall& c = calls[call];
    if (c.kind == Kind::Other || c.kind == Kind::FlushFile || c.kind == Kind::FlushFolder ||
        flushedLater(calls, call, made))
        return {{}};
    std::vector<Fate> fates = {{}, {Fate::Kind::Lost}};
    if (c.kind == Kind::Write) {
        fates.push_back({Fate::Kind::Zeros});
        // Cuts to nothing and to full length are left out, as Lost and Whole stand for them: a
        // write of 3 bytes gets Whole, Lost, Zeros, Cut 1 and Cut 2.
        for (size_t kept = 1; kept < c.bytes.size(); ++kept)
            fates.push_back({Fate::Kind::Cut, kept});
    }
    return fates;
}

std::string describe(const std::vector<FileCall>& calls, size_t made, const std::vector<std::vector<Fate>>& fates,
                     const std::vector<size_t>& pick)
{
    std::string how = made == 0 ? "before the first call" : "after " + calls[made - 1].text;
    if (made == calls.size())
        how += ", the last call";
    for (size_t i = 0; i < made; ++i) {
        const Fate& fate = fates[i][pick[i]];
        if (fate.kind == Fate::Kind::Lost)
            how += "; lost: " + calls[i].text;
        else if (fate.kind == Fate::Kind::Zeros)
            how += "; zeros for: " + calls[i].text;
        else if (fate.kind == Fate::Kind::Cut)
            how += "; cut to " + std::to_string(fate.kept) + " bytes: " + calls[i].text;
    }
    return how;
}

} // namespace

void apply(FolderImage& folder, const FileCall& call, Fate fate)
{
    if (fate.kind == Fate::Kind::Lost)
        return;
    switch (call.kind) {
    case Kind::Create:
        folder.names[call.name] = call.file;
        folder.contents[call.file].clear();
        break;
    case Kind::MakeFolder:
        folder.folders.insert(call.name);
        break;
    case Kind::Write: {
        std::string& bytes = folder.contents[call.file];
        const size_t end = call.offset + call.bytes.size();
        // The bytes already in the file stay; just the part beyond its end becomes zeros. A write
        // of 3 bytes at 4 into a file of 5 makes it 7 long.
        if (fate.kind == Fate::Kind::Zeros) {
            if (bytes.size() < end)
                bytes.resize(end, '\0');
            break;
        }
        const size_t kept = fate.kind == Fate::Kind::Cut ? fate.kept : call.bytes.size();
        // An earlier write may be lost while this one is kept, so the gap up to its offset is
        // filled with zeros.
        if (bytes.size() < call.offset + kept)
            bytes.resize(call.offset + kept, '\0');
        bytes.replace(call.offset, kept, call.bytes, 0, kept);
        break;
    }
    case Kind::Truncate:
        folder.contents[call.file].resize(call.length, '\0');
        break;
    case Kind::Rename:
        folder.names.erase(call.name);
        // The file comes from the call and not from a look-up of the old name, since the call that
        // made that name may be lost in this state.
        folder.names[call.newName] = call.file;
        folder.contents.try_emplace(call.file); // made, but its making not on disk: empty
        break;
    case Kind::Remove:
        folder.names.erase(call.name);
        break;
    case Kind::FlushFile:
    case Kind::FlushFolder:
    case Kind::Other:
        break;
    }
}

void forEachCrashState(const FolderImage& before, const std::vector<FileCall>& calls,
                       const std::function<void(const CrashState&)>& check)
{
    std::set<std::pair<FolderFiles, bool>> seen;
    for (size_t made = 0; made <= calls.size(); ++made) {
        std::vector<std::vector<Fate>> fates;
        for (size_t i = 0; i < made; ++i)
            fates.push_back(possibleFates(calls, i, made));
        // Every combination of fates, counted like the digits of a number.
        std::vector<size_t> pick(made, 0);
        // With 2 and 3 fates this picks 00, 10, 01, 11, 02, 12; then both digits roll over, digit
        // reaches made and the loop ends. With no calls made it runs once, for the starting image.
        for (;;) {
            FolderImage disk = before;
            for (size_t i = 0; i < made; ++i)
                apply(disk, calls[i], fates[i][pick[i]]);
            CrashState state{disk.files(), made == calls.size(), {}};
            if (seen.emplace(state.files, state.afterReturn).second) {
                state.how = describe(calls, made, fates, pick);
                check(state);
            }
            size_t digit = 0;
            while (digit < made && ++pick[digit] == fates[digit].size())
                pick[digit++] = 0;
            if (digit == made)
                break;
        }
    }
}

} // namespace brindale::test
