// The token feed. A thread of its own runs the ordered engine over the rest
// of the input:
// - its producer reads the text in blocks cut after a blank;
// - its workers make each block into its tokens;
// - its consumer queues the blocks in order for the read steps.
// The read steps take values from the blocks as they would from the text. A
// bad token's message is made from its text in the block, and its line from
// the line ends counted before it.
#include "reader/internal/RM_feed.h"

#include "parallel/RM_ordered.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Blocks made and not yet read, at most: what the feed holds besides the
// engine's window.
constexpr std::size_t QUEUED = 4;

// What the feed's thread and the reader share. The thread holds it too, so
// that a feed given up before its input ended (a run its predicate stopped)
// is left to end on its own, however long a read on a pipe waits.
struct FeedState {
    std::mutex mu;
    std::condition_variable changed;
    std::deque<std::unique_ptr<TokenBlock>> ready; // in order
    std::vector<std::unique_ptr<TokenBlock>> spare;
    bool cancelled = false;
    bool finished = false; // nothing comes after the blocks in ready

    int fd = -1; // the feed's own descriptor, or -1 for no more text
    std::size_t block_bytes = FEED_BLOCK;
    std::vector<char> carried; // the text after the last blank read so far
    bool input_ended = false;
    int error = 0;
};

std::unique_ptr<TokenBlock> spare_block(FeedState& s) {
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.spare.empty()) return std::make_unique<TokenBlock>();
    std::unique_ptr<TokenBlock> b = std::move(s.spare.back());
    s.spare.pop_back();
    return b;
}

// A pipe that pauses: no byte within PAUSE_MS after a short read. The
// block read so far is handed on then, so that a fault in it is reported as
// soon as the reader on one thread would report it.
constexpr int PAUSE_MS = 5;

bool has_blank(const std::vector<char>& text) {
    for (char c : text)
        if (is_space(c)) return true;
    return false;
}

bool pauses(int fd) {
    struct pollfd p {};
    p.fd = fd;
    p.events = POLLIN;
    int r;
    do r = poll(&p, 1, PAUSE_MS);
    while (r < 0 && errno == EINTR);
    return r == 0;
}

// The next block's text: what was carried, and reads up to block_bytes;
// cut after its last blank unless the input ended. A read that comes short
// of what was asked (a pipe) is followed by a wait of PAUSE_MS at most: a
// block with a blank in it is handed on when nothing comes.
void fill_text(FeedState& s, TokenBlock& b) {
    b.text.swap(s.carried);
    s.carried.clear();
    b.last = false;
    b.error = 0;
    bool came_short = false;
    while (!s.input_ended && b.text.size() < s.block_bytes) {
        if (came_short && s.fd >= 0 && has_blank(b.text) && pauses(s.fd)) break;
        const std::size_t had = b.text.size();
        b.text.resize(std::max(s.block_bytes, had + 4096));
        ssize_t n;
        do n = s.fd >= 0 ? read(s.fd, b.text.data() + had, b.text.size() - had) : 0;
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            s.input_ended = true;
            if (n < 0) s.error = errno;
            b.text.resize(had);
            break;
        }
        came_short = static_cast<std::size_t>(n) < b.text.size() - had;
        b.text.resize(had + static_cast<std::size_t>(n));
    }
    if (s.input_ended) {
        b.last = true;
        b.error = s.error;
    } else {
        // A block with no blank at all is one token (a fault, being so
        // long): it is cut anywhere, and the read stops at it.
        std::size_t cut = b.text.size();
        while (cut > 0 && !is_space(b.text[cut - 1])) --cut;
        if (cut == 0) cut = b.text.size();
        s.carried.assign(b.text.begin() + static_cast<std::ptrdiff_t>(cut), b.text.end());
        b.text.resize(cut);
    }
    b.length = b.text.size();
    b.text.resize(b.length + FEED_PADDING, 0);
}

void run_feed(const std::shared_ptr<FeedState>& state, int workers) {
    FeedState& s = *state;
    OrderedRun run;
    run.window = static_cast<std::size_t>(workers) * 2;
    std::vector<std::unique_ptr<TokenBlock>> slots(run.window);
    run.produce = [&](std::size_t, std::size_t slot) {
        {
            std::lock_guard<std::mutex> lock(s.mu);
            if (s.cancelled) return false;
        }
        if (s.input_ended) return false;
        slots[slot] = spare_block(s);
        fill_text(s, *slots[slot]);
        return true;
    };
    run.work = [&](int, std::size_t slot) { tokenize(*slots[slot]); };
    run.consume = [&](std::size_t, std::size_t slot) {
        std::unique_lock<std::mutex> lock(s.mu);
        s.changed.wait(lock, [&] { return s.cancelled || s.ready.size() < QUEUED; });
        if (s.cancelled) return false;
        s.ready.push_back(std::move(slots[slot]));
        s.changed.notify_all();
        return true;
    };
    run_ordered(run, workers);
    if (s.fd >= 0) close(s.fd);
    std::lock_guard<std::mutex> lock(s.mu);
    s.finished = true;
    s.changed.notify_all();
}

} // namespace

struct TokenFeed {
    std::shared_ptr<FeedState> state;
    std::thread thread;
};

void tokenize(TokenBlock& b) {
    b.bad.clear();
    // At most one token in two bytes, and the block's last.
    const std::size_t room = b.length / 2 + 2;
    if (b.value.size() < room) b.value.resize(room);
    int* const out = b.value.data();
    std::size_t k = 0;
    const char* const text = b.text.data();
    const char* const end = text + b.length;
    const char* p = text;
    long lines = 0;
    for (;;) {
#if defined(__SSE2__)
        // The writer's layout sixteen bytes at a time, as the text's reader
        // takes it.
        if (p < end && is_space(*p)) {
            const int got =
                scan_blocks(p, end, out + k, static_cast<int>(room - k), INT_MAX, lines);
            if (got > 0) {
                k += static_cast<std::size_t>(got);
                b.last_line = static_cast<std::size_t>(lines);
            }
        }
#endif
        while (p < end && is_space(*p)) lines += *p++ == '\n';
        if (p == end) break;
        const char* t = p;
        while (p < end && !is_space(*p)) ++p;
        const auto length = static_cast<std::size_t>(p - t);
        int v = 0;
        const unsigned d0 = static_cast<unsigned>(t[0]) - '0';
        if (length == 1 && d0 < 10) {
            v = static_cast<int>(d0);
        } else if (length == 2 && t[0] == '-' && t[1] == '1') {
            v = -1;
        } else if (token_kind(t, std::min(length, LONGEST_TOKEN + 1), v) != TokenKind::integer) {
            v = 0;
            b.bad.push_back(static_cast<std::uint32_t>(k));
        }
        b.last_line = static_cast<std::size_t>(lines);
        out[k++] = v;
    }
    b.count = k;
    b.lines = static_cast<std::size_t>(lines);
}

namespace {

// Where token k of the block begins, and the line ends before it.
const char* locate(const TokenBlock& b, std::size_t k, std::size_t& lines) {
    const char* p = b.text.data();
    const char* const end = p + b.length;
    lines = 0;
    for (std::size_t i = 0;; ++i) {
        while (p < end && is_space(*p)) lines += *p++ == '\n';
        if (i == k) return p;
        while (p < end && !is_space(*p)) ++p;
    }
}

} // namespace

namespace {

// The read steps are done with the block they are in: its lines are counted
// in, and the next block is taken. False when the input ended (after a read
// error, recorded as the text's reader records one).
bool next_block(Input& in) {
    TokenFeed& feed = *in.feed;
    FeedState& s = *feed.state;
    TokenBlock* old = in.feed_block;
    if (old != nullptr) {
        feed_token_line(in);
        in.feed_line += static_cast<long>(old->lines);
        in.feed_last = SIZE_MAX;
        if (old->last) {
            // Once: the read steps may ask again after the end.
            in.at_eof = true;
            if (old->error != 0 && !in.failed) {
                in.failed = true;
                in.error.clear();
                if (!in.path.empty()) in.error = printable(in.path) + ": ";
                in.error += "read error: ";
                in.error += std::strerror(old->error);
                old->error = 0;
            }
            return false;
        }
    }
    std::unique_lock<std::mutex> lock(s.mu);
    if (old != nullptr) {
        // The block in front of the queue is the one being read.
        s.spare.push_back(std::move(s.ready.front()));
        s.ready.pop_front();
        s.changed.notify_all();
        in.feed_block = nullptr;
    }
    s.changed.wait(lock, [&] { return !s.ready.empty() || s.finished; });
    if (s.ready.empty()) return false;
    in.feed_block = s.ready.front().get();
    in.feed_next = 0;
    in.feed_bad = 0;
    return true;
}

} // namespace

Scan feed_int(Input& in, int& v) {
    for (;;) {
        TokenBlock* b = in.feed_block;
        if (b != nullptr && in.feed_next < b->count) {
            const std::size_t k = in.feed_next++;
            in.feed_last = k;
            if (in.feed_bad == b->bad.size() || b->bad[in.feed_bad] != k) {
                v = b->value[k];
                return Scan::ok;
            }
            ++in.feed_bad;
            std::size_t lines;
            const char* t = locate(*b, k, lines);
            const char* end = b->text.data() + b->length;
            const char* p = t;
            while (p < end && !is_space(*p)) ++p;
            return token_value(in, t, static_cast<std::size_t>(p - t), v);
        }
        if (in.at_eof || !next_block(in)) return Scan::end;
    }
}

int feed_cells(Input& in, int* dst, int count, int max) {
    TokenBlock* b = in.feed_block;
    if (b == nullptr) return 0;
    const std::size_t k = in.feed_next;
    // Up to the next bad token, which the careful way reads.
    const std::size_t stop = in.feed_bad < b->bad.size() ? b->bad[in.feed_bad] : b->count;
    const std::size_t n = std::min(static_cast<std::size_t>(count), stop - k);
    const int* values = b->value.data() + k;
    const auto most = static_cast<unsigned>(max);
    std::size_t i = 0;
    // Four at a time while all four are plain values: a loop the compiler
    // can widen, where one that stops at each value could not be.
    for (; i + 4 <= n; i += 4) {
        unsigned over = 0;
        for (std::size_t j = 0; j < 4; ++j)
            over |= static_cast<unsigned>(static_cast<unsigned>(values[i + j]) > most);
        if (over != 0) break;
        for (std::size_t j = 0; j < 4; ++j) dst[i + j] = values[i + j];
    }
    for (; i < n; ++i) {
        const int v = values[i];
        if (static_cast<unsigned>(v) > most) break;
        dst[i] = v;
    }
    in.feed_next = k + i;
    if (i > 0) in.feed_last = in.feed_next - 1;
    return static_cast<int>(i);
}

int feed_entry(Input& in, int* dst, int rows, int row_length, int stride, int max) {
    const TokenBlock* b = in.feed_block;
    const auto count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(row_length);
    const std::size_t k = in.feed_next;
    if (b == nullptr || k + count > b->count) return 0;
    if (in.feed_bad < b->bad.size() && b->bad[in.feed_bad] < k + count) return 0;
    const int* values = b->value.data() + k;
    const auto most = static_cast<unsigned>(max);
    unsigned over = 0;
    for (std::size_t i = 0; i < count; ++i)
        over |= static_cast<unsigned>(static_cast<unsigned>(values[i]) > most);
    if (over != 0) return 0;
    for (int a = 0; a < rows; ++a, dst += stride, values += row_length)
        for (int c = 0; c < row_length; ++c) dst[c] = values[c];
    in.feed_next = k + count;
    in.feed_last = in.feed_next - 1;
    return 1;
}

void feed_token_line(Input& in) {
    const TokenBlock* b = in.feed_block;
    if (b == nullptr || in.feed_last == SIZE_MAX) return;
    std::size_t lines = b->last_line;
    if (in.feed_last + 1 != b->count) locate(*b, in.feed_last, lines);
    in.token_line = in.feed_line + static_cast<long>(lines);
}

void input_feed(Input& in, int threads, std::size_t block_bytes) {
    auto state = std::make_shared<FeedState>();
    state->block_bytes = std::max<std::size_t>(block_bytes, 1);
    const std::size_t from = in.pos;
    state->carried.assign(in.buf + in.pos, in.buf + in.len);
    in.pos = in.len;
    // A descriptor of its own: the input's may be closed while a feed that
    // was given up still waits in a read.
    if (!in.at_eof && in.fd >= 0) {
        state->fd = dup(in.fd);
        if (state->fd < 0) {
            // No descriptor to spare: the text is read as it was.
            in.pos = from;
            return;
        }
    }
    auto feed = std::make_unique<TokenFeed>();
    feed->state = state;
    const int workers = std::max(threads, 1);
    std::vector<std::thread> pool;
    if (!start_thread(pool, [state, workers] { run_feed(state, workers); })) {
        if (state->fd >= 0) close(state->fd);
        in.pos = from;
        return;
    }
    feed->thread = std::move(pool.back());
    in.feed_line = in.line;
    in.at_eof = false; // from here on: the feed's last block was read
    in.feed = feed.release();
}

void input_end_feed(Input& in) {
    if (in.feed == nullptr) return;
    TokenFeed* feed = in.feed;
    {
        std::lock_guard<std::mutex> lock(feed->state->mu);
        feed->state->cancelled = true;
        feed->state->changed.notify_all();
    }
    // A feed whose input ended is done at once; one given up may wait in a
    // read of a pipe for as long as the other end likes, and is left to it.
    bool done;
    {
        std::lock_guard<std::mutex> lock(feed->state->mu);
        done = feed->state->finished;
    }
    if (done)
        feed->thread.join();
    else
        feed->thread.detach();
    delete feed;
    in.feed = nullptr;
    in.feed_block = nullptr;
}
