// A driver that runs record-file calls chosen by a byte string over a small
// key space and checks every answer, every record and the current record
// against a model kept in standard containers. The model test feeds it
// random bytes of fixed seeds; the fuzz target feeds it the fuzzer's bytes.
//
// Two file sets in one folder: a fixed file (number 0, 10-byte records, key 1
// a signed 16-bit and an unsigned 16-bit segment, key 2 one unsigned 16-bit
// segment) and a variable file (number 3, 4-byte fixed part, key 4 one
// unsigned 16-bit segment). Each step takes three bytes: the call and two
// arguments.
#pragma once

#include "isam/isam.h"
#include "isam/recordFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace isammodel {

using Bytes = std::vector<std::uint8_t>;

// Holds the expected contents of both files in fixeds_ and variables_ and, for each file, the
// record the library should treat as current. Each step makes one library call, checks its answer
// against the model and updates the model only when the call was expected to succeed. After the
// first difference, run makes no more calls.
class Driver {
  public:
    // Makes both sets in `folder`, replacing any files of an earlier run.
    // With `keepOpen` the sets stay open when the driver goes, and the next
    // driver that keeps them open empties them instead of making them again:
    // the fuzz target starts each input that way, without a close and an
    // open (which cost more than a hundred steps).
    explicit Driver(const std::string& folder, bool keepOpen = false) : keepOpen_(keepOpen) {
        // Key numbers come from the file number plus one plus the key's place, so the fixed file's
        // keys are 1 and 2 and the variable file's key is 4. Key 1 reads bytes 2 to 5 and key 2
        // reads bytes 6 and 7, which matches keyOf.
        fixed_ = description(folder + "/fixed", 0, 10, false,
                             {{{2, 2, true}, {4, 2, false}}, {{6, 2, false}}});
        variable_ = description(folder + "/variable", 3, 4, true, {{{2, 2, false}}});
        // GETFIL(n, 3) is compared with the fileMode that description sets (0x42 for the fixed
        // file, 0x46 for the variable file). The sets are emptied in place only when both numbers
        // give those values.
        if (keepOpen && isam::GETFIL(0, 3) == 0x42 && isam::GETFIL(3, 3) == 0x46) {
            if (isam::detail::emptyOpenFile(0) != 0 || isam::detail::emptyOpenFile(3) != 0)
                fail("the files cannot be emptied");
            return;
        }
        // CLIFIL's answer and the removal errors are ignored on purpose: on a first run the sets
        // may be neither open nor on disk.
        for (const auto* f : {&fixed_, &variable_}) {
            isam::CLIFIL(*f);
            const isam::FileSet set = isam::FileSetPaths(f->name);
            std::error_code ec;
            std::filesystem::remove(set.data, ec);
            std::filesystem::remove(set.index, ec);
            for (const auto& c : set.companions)
                std::filesystem::remove(c, ec);
        }
        // A failure here sets error_. run's loop then makes no step, and run returns before
        // compareWhole.
        if (isam::INTISAM(18, 13, 8) != 0 || isam::CREIFIL(fixed_) != 0 ||
            isam::CREIFIL(variable_) != 0)
            fail("the files cannot be made");
    }

    ~Driver() {
        // The sets stay open only for a keepOpen driver that found no difference. A set that
        // disagrees with its model is closed rather than passed on to the next driver.
        if (keepOpen_ && error_.empty()) return;
        isam::CLIFIL(fixed_);
        isam::CLIFIL(variable_);
    }

    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // "" while everything agrees, else the first difference.
    const std::string& error() const { return error_; }

    // Runs the steps of `data` and compares the files with the model at the
    // end, reopened first when `reopenAtEnd` (the steps reopen them too).
    void run(const std::uint8_t* data, std::size_t size, bool reopenAtEnd = true) {
        // Steps take whole groups of three bytes, and one or two trailing bytes are ignored. For
        // example, 8 bytes run steps from bytes 0–2 and 3–5, and bytes 6 and 7 are unused.
        for (std::size_t i = 0; i + 3 <= size && error_.empty(); i += 3)
            step(data[i], data[i + 1], data[i + 2]);
        if (!error_.empty()) return;
        // Reopening clears the current records. compareWhole still works because it starts every
        // walk with GTEREC from the lowest key.
        if (reopenAtEnd) reopen(false);
        compareWhole();
    }

    void step(std::uint8_t op, std::uint8_t a, std::uint8_t b) {
        // counter_ goes up before the records are built, so each record made in this step carries
        // this step's number. where_ puts the step in front of any failure.
        ++counter_;
        char what[64];
        std::snprintf(what, sizeof what, "step %d (%d, %d, %d): ", counter_, op, a, b);
        where_ = what;
        // Some calls appear under several codes (adds, forward steps, deletes) so they run more
        // often. For example, op 27 gives 3, an equal search.
        switch (op % 24) {
        case 0:
            addFixed(fixedRecord(a, b));
            break;
        case 1:
            rewriteFixed(fixedRecord(a, b));
            break;
        case 2:
            deleteFixed();
            break;
        case 3:
        case 4:
        case 5:
            // how is 0, 1 or 2 for codes 3, 4 and 5. For example, op 4 with a = 7 does GTEREC on
            // key 2.
            searchFixed(1 + a % 2, op % 24 - 3, a, b);
            break;
        case 6:
            stepFixed(1 + a % 2, true);
            break;
        case 7:
            stepFixed(1 + a % 2, false);
            break;
        case 8:
            keyTest(1 + a % 2, a, b);
            break;
        case 9:
            batch(a, b);
            break;
        case 10:
            addVariable(variableRecord(a, b));
            break;
        case 11:
            rewriteVariable(variableRecord(a, b));
            break;
        case 12:
            deleteVariable();
            break;
        case 13:
            readVariable(b);
            break;
        case 14:
            searchVariable(a % 5, b);
            break;
        case 15:
        case 16:
            addFixed(fixedRecord(a, b));
            break;
        case 17:
        case 18:
            stepFixed(1 + a % 2, true);
            break;
        case 19:
            searchFixed(1 + a % 2, 1, a, b);
            break;
        case 20:
            addVariable(variableRecord(a, b));
            break;
        case 21:
            searchVariable(3, b);
            break;
        case 22:
            deleteFixed();
            break;
        case 23:
            // Closing and opening costs a hundred calls: kept rare, once in
            // a run.
            if (a % 8 == 0 && !reopened_) {
                reopened_ = true;
                // When b % 8 == 0 the sets are also rebuilt. reopened_ limits this to one reopen
                // per driver.
                reopen(b % 8 == 0);
            }
            break;
        }
    }

  private:
    // bytes is the model's copy of the current record. positioned means a search or an add has set
    // a position. live means that record still exists. A delete clears live but keeps positioned,
    // so a later next or previous step moves on from the deleted record's key.
    struct Current {
        Bytes bytes;
        bool positioned = false;
        bool live = false;
    };

    // ---- Descriptions and records ---------------------------------------------

    struct Seg {
        int position, length;
        bool isSigned;
    };

    // keyLength is the sum of the segment lengths: 4 bytes for key 1 and 2 for keys 2 and 4.
    static isam::FileDescription description(const std::string& name, int number, int length,
                                             bool variable, std::vector<std::vector<Seg>> keys) {
        isam::FileDescription f;
        f.name = name;
        f.dataFileNumber = number;
        f.recordLength = length;
        f.variable = variable;
        f.fileMode = variable ? 0x46 : 0x42;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            isam::Index index;
            index.keyNumber = number + 1 + static_cast<int>(k);
            for (const Seg& s : keys[k]) {
                index.segments.push_back({s.position, s.length, isam::kSegmentMode, s.isSigned});
                index.keyLength += s.length;
            }
            f.indexes.push_back(index);
        }
        return f;
    }

    // Values are stored little-endian. getS16 sign-extends through int16_t, so the bytes FE FF
    // read as -2, while getU16 reads them as 0xFFFF.
    static void put16(Bytes& r, std::size_t at, int v) {
        r[at] = static_cast<std::uint8_t>(v);
        r[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    static int getS16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }
    static int getU16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

    // Values near the ends of each segment's range.
    static int signedValue(int x) { return x % 5 - 2; }
    static int unsignedValue(int x) {
        // The index is x % 5. For example, x = 8 gives 0x8000.
        static const int values[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF};
        return values[x % 5];
    }

    // Bytes 0–1 and 8–9 hold counter_ and its complement, so records from different steps differ
    // even when their keys match. Key 1 has 25 possible values and key 2 has 8, so duplicate keys
    // come up often. For example, a = 10 and b = 5 give (2 + 5) % 8 = 7, stored as 0xFFFF. a = 12
    // and b = 3 give 5.
    Bytes fixedRecord(std::uint8_t a, std::uint8_t b) const {
        Bytes r(10, 0);
        put16(r, 0, counter_);
        put16(r, 2, signedValue(a));
        put16(r, 4, unsignedValue(b));
        put16(r, 6, (a / 5 + b) % 8 == 7 ? 0xFFFF : (a / 5 + b) % 8);
        put16(r, 8, ~counter_);
        return r;
    }

    Bytes variableRecord(std::uint8_t a, std::uint8_t b) const {
        // Records are 4 to 44 bytes long, filled with counter_'s low byte. Key 4 is a % 8, so the
        // variable file never holds more than 8 records. For example, b = 45 gives 4 + 4 = 8
        // bytes.
        Bytes r(4 + b % 41, static_cast<std::uint8_t>(counter_));
        put16(r, 0, counter_);
        put16(r, 2, a % 8);
        return r;
    }

    // Keys as pairs of numbers in their order; key 4 is the variable file's.
    static std::pair<long, long> keyOf(int key, const Bytes& r) {
        // Pairs compare left to right, so key 1 orders by the signed segment and then the unsigned
        // one. Single-segment keys put 0 in the second place. The default case is key 4, read at
        // offset 2 of a variable record.
        switch (key) {
        case 1:
            return {getS16(&r[2]), getU16(&r[4])};
        case 2:
            return {getU16(&r[6]), 0};
        default:
            return {getU16(&r[2]), 0};
        }
    }

    static Bytes targetOf(int key, std::uint8_t a, std::uint8_t b) {
        Bytes t(key == 1 ? 4 : 2);
        if (key == 1) {
            put16(t, 0, signedValue(a));
            put16(t, 2, unsignedValue(b));
        } else {
            // Key 2 targets run from 0 to 7, plus 0xFFFF. Records never hold 7 there, because 7
            // becomes 0xFFFF, so a target of 7 always falls between 6 and 0xFFFF. Key 4 targets
            // run from 0 to 8, and 8 is above every record.
            put16(t, 0, key == 2 ? ((a + b) % 9 == 8 ? 0xFFFF : (a + b) % 9) : (a + b) % 9);
        }
        return t;
    }
    static std::pair<long, long> keyOfTarget(int key, const Bytes& t) {
        if (key == 1) return {getS16(&t[0]), getU16(&t[2])};
        return {getU16(&t[0]), 0};
    }

    // The model's records of a file in the order of one key.
    // (Pointers into the model, which the steps' checks only read.)
    std::vector<const Bytes*> ordered(int key) const {
        // Adds and rewrites refuse a duplicate of either key, so no two model records share a key,
        // and std::sort gives a single order. The pointers are only good until the model next
        // changes.
        const std::vector<Bytes>& records = key == 4 ? variables_ : fixeds_;
        std::vector<const Bytes*> all;
        all.reserve(records.size());
        for (const Bytes& r : records)
            all.push_back(&r);
        std::sort(all.begin(), all.end(), [key](const Bytes* x, const Bytes* y) {
            return keyOf(key, *x) < keyOf(key, *y);
        });
        return all;
    }

    // ---- Checks ---------------------------------------------------------------

    void fail(const std::string& what) {
        // Only the first difference is kept.
        if (error_.empty()) error_ = where_ + what;
    }

    // Returns whether the answer matched, so a caller can skip its model update after a mismatch.
    bool expect(int got, int want, const char* call) {
        if (got == want) return true;
        fail(std::string(call) + " answered " + std::to_string(got) + ", expected " +
             std::to_string(want));
        return false;
    }

    // A search's outcome: the model's record (or none) against the call's.
    void found(int got, const std::optional<Bytes>& want, const Bytes& record, Current& current,
               std::size_t fixedLength, const char* call) {
        // When the model has no match the call must answer kNotFound, and the current record stays
        // as it was.
        if (!want) {
            expect(got, isam::kNotFound, call);
            return;
        }
        if (!expect(got, 0, call)) return;
        // Only the first fixedLength bytes are compared: the whole fixed record, or the 4-byte
        // fixed part of a variable one.
        if (!std::equal(record.begin(), record.begin() + static_cast<long>(fixedLength),
                        want->begin()))
            fail(std::string(call) + " gave another record");
        // The current record becomes the model's full record, so a later variable read compares
        // against all of its bytes.
        current = {*want, true, true};
    }

    // ---- Fixed file -------------------------------------------------------------

    bool collides(const Bytes& r, const Bytes* except) const {
        // except skips the record being rewritten by matching its bytes. That works because
        // records from different steps differ in their counter bytes.
        for (const Bytes& x : fixeds_) {
            if (except && x == *except) continue;
            if (keyOf(1, x) == keyOf(1, r) || keyOf(2, x) == keyOf(2, r)) return true;
        }
        return false;
    }

    void addFixed(const Bytes& r) {
        const bool duplicate = collides(r, nullptr);
        // A duplicate must be refused, leaving the model and the current record unchanged. A
        // record that is added becomes current.
        if (!expect(isam::ADDREC(0, r.data()), duplicate ? isam::kDuplicateKey : 0, "ADDREC"))
            return;
        if (duplicate) return;
        fixeds_.push_back(r);
        fixedCurrent_ = {r, true, true};
    }

    void rewriteFixed(const Bytes& r) {
        // Without a live current record (none yet, or it was deleted), the rewrite must be
        // refused.
        if (!fixedCurrent_.live) {
            expect(isam::RWTREC(0, r.data()), isam::kNoCurrentRecord, "RWTREC");
            return;
        }
        const bool duplicate = collides(r, &fixedCurrent_.bytes);
        if (!expect(isam::RWTREC(0, r.data()), duplicate ? isam::kDuplicateKey : 0, "RWTREC"))
            return;
        if (duplicate) return;
        *std::find(fixeds_.begin(), fixeds_.end(), fixedCurrent_.bytes) = r;
        fixedCurrent_.bytes = r;
    }

    void deleteFixed() {
        // DELREC must answer 0 only when the current record is live. The method returns early
        // after a mismatch, or when there was nothing to delete.
        if (!expect(isam::DELREC(0), fixedCurrent_.live ? 0 : isam::kNoCurrentRecord, "DELREC") ||
            !fixedCurrent_.live)
            return;
        fixeds_.erase(std::find(fixeds_.begin(), fixeds_.end(), fixedCurrent_.bytes));
        fixedCurrent_.live = false;
    }

    // how: 0 equal, 1 at or above, 2 at or below.
    void searchFixed(int key, int how, std::uint8_t a, std::uint8_t b) {
        const Bytes target = targetOf(key, a, b);
        const auto t = keyOfTarget(key, target);
        std::optional<Bytes> want;
        const std::vector<const Bytes*> all = ordered(key);
        // For at-or-below searches the model scans downward for the first key ≤ the target;
        // otherwise it scans upward. For example, with key 1 records (-2,0), (0,1) and (1,0xFFFF)
        // and target (0,0x8000): GTEREC gives (1,0xFFFF), LTEREC gives (0,1) and EQLREC must
        // answer kNotFound.
        if (how == 2) {
            for (auto it = all.rbegin(); it != all.rend() && !want; ++it)
                if (keyOf(key, **it) <= t) want = **it;
        } else {
            for (const Bytes* x : all)
                if (!want && (how == 0 ? keyOf(key, *x) == t : keyOf(key, *x) >= t)) want = *x;
        }
        Bytes record(10, 0);
        const int got = how == 0   ? isam::EQLREC(key, target.data(), record.data())
                        : how == 1 ? isam::GTEREC(key, target.data(), record.data())
                                   : isam::LTEREC(key, target.data(), record.data());
        found(got, want, record, fixedCurrent_, 10, "search");
    }

    void stepFixed(int key, bool forward) { stepIn(key, forward, fixedCurrent_, 10); }

    // The step starts from the current record's key in the key being walked, even if the search
    // was made on the other key. Stepping past either end must answer kNotFound and leaves the
    // position unchanged.
    void stepIn(int key, bool forward, Current& current, std::size_t fixedLength) {
        Bytes record(fixedLength, 0);
        const int got =
            forward ? isam::NXTREC(key, record.data()) : isam::PRVREC(key, record.data());
        if (!current.positioned) {
            expect(got, isam::kNoCurrentRecord, "NXTREC/PRVREC");
            return;
        }
        const auto from = keyOf(key, current.bytes);
        std::optional<Bytes> want;
        const std::vector<const Bytes*> all = ordered(key);
        if (forward) {
            for (const Bytes* x : all)
                if (!want && keyOf(key, *x) > from) want = *x;
        } else {
            for (auto it = all.rbegin(); it != all.rend() && !want; ++it)
                if (keyOf(key, **it) < from) want = **it;
        }
        found(got, want, record, current, fixedLength, forward ? "NXTREC" : "PRVREC");
    }

    void keyTest(int key, std::uint8_t a, std::uint8_t b) {
        const Bytes target = targetOf(key, a, b);
        bool present = false;
        for (const Bytes& x : fixeds_)
            present |= keyOf(key, x) == keyOfTarget(key, target);
        // EQLKEY reads no record, so the model leaves the current record alone.
        expect(isam::EQLKEY(key, target.data()), present ? 0 : isam::kNotFound, "EQLKEY");
    }

    // A batch over key 1: on no key, the signed segment, or the whole key,
    // read in parts of 1 to 4 entries.
    void batch(std::uint8_t a, std::uint8_t b) {
        // The significant length is 0, 2 or 4 bytes: all records, those with an equal signed
        // segment, or those with an equal whole key. For example, a = 4 gives 2.
        const int significant = (a % 3) * 2;
        const Bytes target = targetOf(1, a, b);
        std::vector<Bytes> want;
        for (const Bytes* x : ordered(1)) {
            const auto k = keyOf(1, *x), t = keyOfTarget(1, target);
            if (significant == 0 ||
                (k.first == t.first && (significant == 2 || k.second == t.second)))
                want.push_back(*x);
        }
        isam::BatchRequest q;
        q.significantLength = static_cast<std::uint16_t>(significant);
        std::copy(target.begin(), target.end(), q.target.begin());
        const std::size_t part = 1 + b % 4;
        // Each entry takes 14 bytes, and its record starts 4 bytes in. For example, b = 6 gives
        // parts of 3 and a buffer of 42 bytes.
        Bytes buffer(part * 14, 0);
        std::size_t seen = 0;
        // Each call must return the smaller of the part size and what remains. For example, 5
        // matches read in parts of 2 give 2, 2 and 1, and then kNotFound. seen never passes
        // want.size(), so the subtraction cannot wrap.
        for (int mode = isam::kBatchStart;; mode = isam::kBatchNext) {
            const int got = isam::BATSET(1, &q, buffer.data(), buffer.size(), mode);
            const std::size_t expected = std::min(part, want.size() - seen);
            if (!expect(got, expected ? 0 : isam::kNotFound, "BATSET")) break;
            if (q.total != want.size() || q.returned != expected ||
                q.available != want.size() - seen - expected) {
                fail("BATSET counts");
                break;
            }
            for (std::size_t i = 0; i < expected; ++i)
                if (!std::equal(want[seen + i].begin(), want[seen + i].end(),
                                buffer.begin() + static_cast<long>(i * 14 + 4)))
                    fail("BATSET entry");
            seen += expected;
            if (!expected) break;
        }
        // The batch is always ended, including after a break on a failure.
        expect(isam::BATSET(1, nullptr, nullptr, 0, isam::kBatchEnd), 0, "BATSET end");
    }

    // ---- Variable file --------------------------------------------------------

    bool variableTaken(const Bytes& r, const Bytes* except) const {
        for (const Bytes& x : variables_)
            if ((!except || x != *except) && keyOf(4, x) == keyOf(4, r)) return true;
        return false;
    }

    void addVariable(const Bytes& r) {
        const bool duplicate = variableTaken(r, nullptr);
        // The full length is passed, so the whole record is stored.
        if (!expect(isam::ADDVREC(3, r.data(), r.size()), duplicate ? isam::kDuplicateKey : 0,
                    "ADDVREC") ||
            duplicate)
            return;
        variables_.push_back(r);
        variableCurrent_ = {r, true, true};
    }

    void rewriteVariable(const Bytes& r) {
        if (!variableCurrent_.live) {
            expect(isam::RWTVREC(3, r.data(), r.size()), isam::kNoCurrentRecord, "RWTVREC");
            return;
        }
        const bool duplicate = variableTaken(r, &variableCurrent_.bytes);
        if (!expect(isam::RWTVREC(3, r.data(), r.size()), duplicate ? isam::kDuplicateKey : 0,
                    "RWTVREC") ||
            duplicate)
            return;
        *std::find(variables_.begin(), variables_.end(), variableCurrent_.bytes) = r;
        variableCurrent_.bytes = r;
    }

    void deleteVariable() {
        const bool live = variableCurrent_.live;
        if (!expect(isam::DELVREC(3), live ? 0 : isam::kNoCurrentRecord, "DELVREC") || !live)
            return;
        variables_.erase(std::find(variables_.begin(), variables_.end(), variableCurrent_.bytes));
        variableCurrent_.live = false;
    }

    void readVariable(std::uint8_t b) {
        // The buffer size passed is 0 to 49 bytes and records are 4 to 44 bytes. The buffer is
        // prefilled with 0xAB so that any write beyond the record, or during a refused read, shows
        // up. For example, a 20-byte record read with b = 10 must be refused and leave the buffer
        // untouched.
        const std::size_t size = b % 50;
        const std::size_t length = isam::GETVLEN(3);
        if (!variableCurrent_.live) {
            expect(static_cast<int>(length), 0, "GETVLEN");
            Bytes buffer(64, 0xAB);
            expect(isam::REDVREC(3, buffer.data(), size), isam::kNoCurrentRecord, "REDVREC");
            return;
        }
        const Bytes& want = variableCurrent_.bytes;
        expect(static_cast<int>(length), static_cast<int>(want.size()), "GETVLEN");
        Bytes buffer(64, 0xAB);
        const bool fits = want.size() <= size;
        if (!expect(isam::REDVREC(3, buffer.data(), size), fits ? 0 : isam::kBadArgument,
                    "REDVREC"))
            return;
        Bytes expected(64, 0xAB);
        if (fits) std::copy(want.begin(), want.end(), expected.begin());
        if (buffer != expected) fail("REDVREC wrote other bytes");
    }

    void searchVariable(int how, std::uint8_t b) {
        // how is 3 (next) or 4 (previous) from a % 5 in case 14, and case 21 always steps forward.
        if (how >= 3) {
            stepIn(4, how == 3, variableCurrent_, 4);
            return;
        }
        // The target is b % 9, since a is passed as 0.
        const Bytes target = targetOf(4, 0, b);
        const auto t = keyOfTarget(4, target);
        std::optional<Bytes> want;
        const std::vector<const Bytes*> all = ordered(4);
        if (how == 2) {
            for (auto it = all.rbegin(); it != all.rend() && !want; ++it)
                if (keyOf(4, **it) <= t) want = **it;
        } else {
            for (const Bytes* x : all)
                if (!want && (how == 0 ? keyOf(4, *x) == t : keyOf(4, *x) >= t)) want = *x;
        }
        // Only the 4-byte fixed part is read here; readVariable checks the rest.
        Bytes record(4, 0);
        const int got = how == 0   ? isam::EQLREC(4, target.data(), record.data())
                        : how == 1 ? isam::GTEREC(4, target.data(), record.data())
                                   : isam::LTEREC(4, target.data(), record.data());
        found(got, want, record, variableCurrent_, 4, "search");
    }

    // ---- Files ------------------------------------------------------------------

    // Closes both sets and opens them again, rebuilt first when asked; the
    // current records are gone.
    void reopen(bool rebuild) {
        // Each set is closed, optionally rebuilt, then opened before the next set. The model's
        // records are kept.
        for (const auto* f : {&fixed_, &variable_}) {
            expect(isam::CLIFIL(*f), 0, "CLIFIL");
            if (rebuild) expect(isam::RBLIFIL(*f), 0, "RBLIFIL");
            expect(isam::OPNIFIL(*f), 0, "OPNIFIL");
        }
        fixedCurrent_ = {};
        variableCurrent_ = {};
    }

    // Every record of both files, walked by every key.
    void compareWhole() {
        for (int key : {1, 2, 4}) {
            const std::size_t length = key == 4 ? 4 : 10;
            std::vector<Bytes> got;
            Bytes record(length);
            // For key 1, the bytes 00 80 read as -32768 and are followed by an unsigned 0. Those
            // are the smallest values of both segments.
            const Bytes lowest = key == 1 ? Bytes{0x00, 0x80, 0, 0} : Bytes{0, 0};
            for (int r = isam::GTEREC(key, lowest.data(), record.data()); r == 0;
                 r = isam::NXTREC(key, record.data())) {
                if (key == 4) {
                    // Key 4 records are read in full at their length and then cut back to 4 bytes,
                    // the buffer size the next NXTREC expects.
                    record.resize(isam::GETVLEN(3));
                    if (isam::REDVREC(3, record.data(), record.size()) != 0) fail("REDVREC");
                }
                got.push_back(record);
                record.resize(length);
            }
            const std::vector<const Bytes*> want = ordered(key);
            bool same = got.size() == want.size();
            // Whole records are compared, so any difference in a variable record's bytes also
            // shows.
            for (std::size_t i = 0; same && i < got.size(); ++i)
                same = got[i] == *want[i];
            if (!same)
                fail("the files differ from the model by key " + std::to_string(key));
        }
    }

    bool keepOpen_ = false;
    // Limits the step-23 reopen to once per driver.
    bool reopened_ = false;
    isam::FileDescription fixed_, variable_;
    // Records in the order they were added; ordered() sorts them by key.
    std::vector<Bytes> fixeds_, variables_;
    Current fixedCurrent_, variableCurrent_;
    // Number of steps so far, written into every record made in a step.
    int counter_ = 0;
    std::string where_, error_;
};

} // namespace isammodel
