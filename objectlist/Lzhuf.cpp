#include "Lzhuf.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

static_assert(std::endian::native == std::endian::little,
              "MatchLength finds the first byte from the low end");

namespace Lzhuf {
namespace {
constexpr int N = 4096; // ring buffer size
constexpr int F = 60;   // look-ahead
constexpr int THRESHOLD = 2;
constexpr int NIL = N; // leaf of the match tree

constexpr int N_CHAR = 256 - THRESHOLD + F; // literals 0..255, match lengths 3..60 as 256..313
constexpr int T = N_CHAR * 2 - 1;           // nodes of the Huffman tree
constexpr int R = T - 1;                    // its root
constexpr unsigned MAX_FREQ = 0x8000;       // the tree is rebuilt when the root reaches it

// Code for the upper six bits of a match position: lengths and left-aligned bit patterns.
constexpr std::array<std::uint8_t, 64> p_len = {
    0x03, 0x04, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x06, 0x06, 0x06, 0x06,
    0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
    0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
    0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
};
constexpr std::array<std::uint8_t, 64> p_code = {
    0x00, 0x20, 0x30, 0x40, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90, 0x94, 0x98, 0x9C,
    0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE,
    0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC, 0xDE, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// The decoding tables follow from the encoding ones: every byte that begins with a code maps to
// that code's value and length.
struct DecodeTables
{
    std::array<std::uint8_t, 256> d_code{};
    std::array<std::uint8_t, 256> d_len{};
};
constexpr DecodeTables MakeDecodeTables()
{
    DecodeTables t;
    for (int i = 0; i < 64; ++i) {
        const int span = 1 << (8 - p_len[i]);
        for (int b = 0; b < span; ++b) {
            t.d_code[p_code[i] + b] = static_cast<std::uint8_t>(i);
            t.d_len[p_code[i] + b] = p_len[i];
        }
    }
    return t;
}
constexpr DecodeTables Tables = MakeDecodeTables();
static_assert(Tables.d_code[0x1F] == 0 && Tables.d_code[0x20] == 1 && Tables.d_code[0xFF] == 63);
static_assert(Tables.d_len[0x00] == 3 && Tables.d_len[0x8F] == 5 && Tables.d_len[0xF0] == 8);

// The adaptive Huffman tree. son[] points to the smaller of two sibling nodes (its sibling is the
// next index); leaves are stored as T + code. prnt[T + code] is the node of a leaf.
struct HuffmanTree
{
    std::array<unsigned, T + 1> freq{};
    std::array<int, T + N_CHAR> prnt{};
    std::array<int, T> son{};

    void StartHuff()
    {
        int i;
        for (i = 0; i < N_CHAR; i++) {
            freq[i] = 1;
            son[i] = i + T;
            prnt[i + T] = i;
        }
        i = 0;
        for (int j = N_CHAR; j <= R; i += 2, j++) {
            freq[j] = freq[i] + freq[i + 1];
            son[j] = i;
            prnt[i] = prnt[i + 1] = j;
        }
        freq[T] = 0xFFFF; // sentinel for the search in update()
        prnt[R] = 0;
    }

    // Halves the frequencies and rebuilds the tree from the leaves.
    void reconst()
    {
        int j = 0;
        for (int i = 0; i < T; i++) {
            if (son[i] >= T) {
                freq[j] = (freq[i] + 1) / 2;
                son[j] = son[i];
                j++;
            }
        }
        for (int i = 0, j2 = N_CHAR; j2 < T; i += 2, j2++) {
            const unsigned f = freq[i] + freq[i + 1];
            freq[j2] = f;
            int k = j2 - 1;
            while (f < freq[k])
                k--;
            k++;
            for (int m = j2; m > k; m--) {
                freq[m] = freq[m - 1];
                son[m] = son[m - 1];
            }
            freq[k] = f;
            son[k] = i;
        }
        for (int i = 0; i < T; i++) {
            const int k = son[i];
            if (k >= T)
                prnt[k] = i;
            else
                prnt[k] = prnt[k + 1] = i;
        }
    }

    // Counts one more occurrence of code c and restores the order of the frequencies.
    void update(int c)
    {
        if (freq[R] == MAX_FREQ)
            reconst();
        c = prnt[c + T];
        do {
            const unsigned k = ++freq[c];
            int l = c + 1;
            if (k > freq[l]) {
                while (k > freq[++l]) {
                }
                l--;
                freq[c] = freq[l];
                freq[l] = k;

                const int i = son[c];
                prnt[i] = l;
                if (i < T)
                    prnt[i + 1] = l;

                const int j = son[l];
                son[l] = i;

                prnt[j] = c;
                if (j < T)
                    prnt[j + 1] = c;
                son[c] = j;

                c = l;
            }
        } while ((c = prnt[c]) != 0);
    }
};

class BitWriter
{
public:
    explicit BitWriter(QByteArray& out)
        : FOut(out)
    {}
    // Appends the low `count` bits of value, most significant first.
    void Put(std::uint32_t value, int count)
    {
        while (count > 16) {
            count -= 16;
            Put16(value >> count, 16);
        }
        Put16(value, count);
    }
    // Fills the last byte with zero bits.
    void Flush()
    {
        if (FLen > 0)
            FOut.append(static_cast<char>(FBuf << (8 - FLen)));
        FBuf = 0;
        FLen = 0;
    }

private:
    void Put16(std::uint32_t value, int count)
    {
        FBuf = (FBuf << count) | (value & ((1u << count) - 1u));
        FLen += count;
        while (FLen >= 8) {
            FLen -= 8;
            FOut.append(static_cast<char>(FBuf >> FLen));
        }
        FBuf &= (1u << FLen) - 1u;
    }

    QByteArray& FOut;
    std::uint32_t FBuf = 0;
    int FLen = 0;
};

// Reads bits most significant first. Reading past the end answers zero bits and marks the stream as
// overrun, so a cut-off stream is noticed instead of being decoded from made-up bits.
class BitReader
{
public:
    explicit BitReader(QByteArrayView in)
        : FData(reinterpret_cast<const std::uint8_t*>(in.data()))
        , FBits(in.size() * 8)
    {}
    int GetBit()
    {
        if (FPos >= FBits) {
            FOverrun = true;
            return 0;
        }
        const int bit = (FData[FPos >> 3] >> (7 - (FPos & 7))) & 1;
        ++FPos;
        return bit;
    }
    int GetByte()
    {
        if (FBits - FPos < 8) {
            int value = 0;
            for (int i = 0; i < 8; ++i)
                value = (value << 1) | GetBit();
            return value;
        }
        const int shift = static_cast<int>(FPos & 7);
        const qint64 at = FPos >> 3;
        int value = FData[at] << shift;
        if (shift != 0)
            value |= FData[at + 1] >> (8 - shift);
        FPos += 8;
        return value & 0xFF;
    }
    bool Overrun() const { return FOverrun; }

private:
    const std::uint8_t* FData;
    qint64 FBits;
    qint64 FPos = 0;
    bool FOverrun = false;
};

// Compares key[1 ..] with other[1 ..] up to F bytes and answers the length of the common part (F
// when all are equal) with the difference of the first unequal bytes in cmp (0 when all are equal),
// as the byte-wise loop of the published match finder does; both may be read up to 8 bytes beyond F.
int MatchLength(const std::uint8_t* key, const std::uint8_t* other, int& cmp)
{
    for (int i = 1; i < F; i += 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, key + i, 8);
        std::memcpy(&b, other + i, 8);
        if (const std::uint64_t diff = a ^ b; diff != 0) {
            const int at = i + std::countr_zero(diff) / 8;
            if (at >= F)
                break;
            cmp = key[at] - other[at];
            return at;
        }
    }
    cmp = 0;
    return F;
}

// The encoder's state: ring buffer with a mirror of its first F - 1 bytes behind its end, binary
// search trees of the strings in the window (one root per first byte) and the Huffman tree.
struct EncoderState
{
    // Eight bytes beyond the mirror let MatchLength read whole words at the end.
    std::array<std::uint8_t, N + F - 1 + 8> text_buf{};
    std::array<int, N + 1> lson{};
    std::array<int, N + 257> rson{};
    std::array<int, N + 1> dad{};
    int match_position = 0;
    int match_length = 0;
    HuffmanTree huff;

    void InitTree()
    {
        for (int i = N + 1; i <= N + 256; i++)
            rson[i] = NIL;
        for (int i = 0; i < N; i++)
            dad[i] = NIL;
    }

    // Inserts the string at r into the tree and finds the longest match for it, the nearest one
    // among equally long matches. A full-length match replaces the older node.
    void InsertNode(int r)
    {
        int cmp = 1;
        const std::uint8_t* key = &text_buf[r];
        int p = N + 1 + key[0];
        rson[r] = lson[r] = NIL;
        match_length = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != NIL) {
                    p = rson[p];
                } else {
                    rson[p] = r;
                    dad[r] = p;
                    return;
                }
            } else {
                if (lson[p] != NIL) {
                    p = lson[p];
                } else {
                    lson[p] = r;
                    dad[r] = p;
                    return;
                }
            }
            int i = MatchLength(key, &text_buf[p], cmp);
            if (i > THRESHOLD) {
                if (i > match_length) {
                    match_position = ((r - p) & (N - 1)) - 1;
                    if ((match_length = i) >= F)
                        break;
                }
                if (i == match_length) {
                    const int c = ((r - p) & (N - 1)) - 1;
                    if (c < match_position)
                        match_position = c;
                }
            }
        }
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = r;
        dad[rson[p]] = r;
        if (rson[dad[p]] == p)
            rson[dad[p]] = r;
        else
            lson[dad[p]] = r;
        dad[p] = NIL;
    }

    void DeleteNode(int p)
    {
        int q;
        if (dad[p] == NIL)
            return;
        if (rson[p] == NIL) {
            q = lson[p];
        } else if (lson[p] == NIL) {
            q = rson[p];
        } else {
            q = lson[p];
            if (rson[q] != NIL) {
                do {
                    q = rson[q];
                } while (rson[q] != NIL);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = q;
            }
            rson[q] = rson[p];
            dad[rson[p]] = q;
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p)
            rson[dad[p]] = q;
        else
            lson[dad[p]] = q;
        dad[p] = NIL;
    }
};

void EncodeChar(HuffmanTree& huff, BitWriter& out, int c)
{
    // From the leaf up to the root; an odd node is the larger of two siblings, a 1 bit. The depth
    // stays far below 32 because the root frequency never exceeds MAX_FREQ.
    std::uint32_t code = 0;
    int length = 0;
    int k = huff.prnt[c + T];
    do {
        if (k & 1)
            code |= 1u << length;
        length++;
    } while ((k = huff.prnt[k]) != R);
    out.Put(code, length);
    huff.update(c);
}

void EncodePosition(BitWriter& out, int c)
{
    const int i = c >> 6;
    out.Put(p_code[i] >> (8 - p_len[i]), p_len[i]);
    out.Put(static_cast<std::uint32_t>(c & 0x3F), 6);
}

int DecodeChar(HuffmanTree& huff, BitReader& in)
{
    int c = huff.son[R];
    while (c < T) {
        c += in.GetBit();
        c = huff.son[c];
    }
    c -= T;
    huff.update(c);
    return c;
}

int DecodePosition(BitReader& in)
{
    int i = in.GetByte();
    const int c = Tables.d_code[i] << 6;
    int j = Tables.d_len[i] - 2;
    while (j-- > 0)
        i = (i << 1) + in.GetBit();
    return c | (i & 0x3F);
}
} // namespace

QByteArray Encode(QByteArrayView Input)
{
    QByteArray result;
    if (Input.isEmpty())
        return result;
    result.reserve(Input.size() / 2 + 16);
    BitWriter out(result);
    const auto* data = reinterpret_cast<const std::uint8_t*>(Input.data());
    const qsizetype size = Input.size();
    qsizetype inPos = 0;
    auto getc = [&]() -> int { return inPos < size ? data[inPos++] : -1; };

    auto state = std::make_unique<EncoderState>();
    EncoderState& st = *state;
    st.huff.StartHuff();
    st.InitTree();
    int s = 0;
    int r = N - F;
    for (int i = s; i < r; i++)
        st.text_buf[i] = ' ';
    int len = 0;
    int c = 0;
    for (len = 0; len < F && (c = getc()) != -1; len++)
        st.text_buf[r + len] = static_cast<std::uint8_t>(c);
    for (int i = 1; i <= F; i++)
        st.InsertNode(r - i);
    st.InsertNode(r);
    do {
        if (st.match_length > len)
            st.match_length = len;
        if (st.match_length <= THRESHOLD) {
            st.match_length = 1;
            EncodeChar(st.huff, out, st.text_buf[r]);
        } else {
            EncodeChar(st.huff, out, 255 - THRESHOLD + st.match_length);
            EncodePosition(out, st.match_position);
        }
        const int last_match_length = st.match_length;
        int i = 0;
        for (; i < last_match_length && (c = getc()) != -1; i++) {
            st.DeleteNode(s);
            st.text_buf[s] = static_cast<std::uint8_t>(c);
            if (s < F - 1)
                st.text_buf[s + N] = static_cast<std::uint8_t>(c);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            st.InsertNode(r);
        }
        while (i++ < last_match_length) {
            st.DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len)
                st.InsertNode(r);
        }
    } while (len > 0);
    out.Flush();
    return result;
}

bool Decode(QByteArrayView Input, qint64 UnpackedSize, QByteArray& Output)
{
    if (UnpackedSize <= 0)
        return UnpackedSize == 0;
    auto huff = std::make_unique<HuffmanTree>();
    huff->StartHuff();
    std::array<std::uint8_t, N> text_buf;
    for (int i = 0; i < N - F; i++)
        text_buf[i] = ' ';
    int r = N - F;
    BitReader in(Input);

    // Grow with what is actually decoded, never from the stored size alone: a match costs at least
    // ten bits, so a stream cannot yield more than 48 bytes per byte.
    const qsizetype start = Output.size();
    qsizetype capacity = qMin<qint64>(UnpackedSize, Input.size() * 4 + 64);
    Output.resize(start + capacity);
    auto* out = reinterpret_cast<std::uint8_t*>(Output.data() + start);
    qint64 count = 0;
    auto ensure = [&](int more) {
        if (count + more <= capacity)
            return;
        capacity = qMin<qint64>(UnpackedSize, qMax<qint64>(capacity * 2, count + more));
        Output.resize(start + capacity);
        out = reinterpret_cast<std::uint8_t*>(Output.data() + start);
    };

    bool ok = true;
    while (count < UnpackedSize) {
        const int c = DecodeChar(*huff, in);
        if (c < 256) {
            if (in.Overrun()) {
                ok = false;
                break;
            }
            ensure(1);
            out[count++] = static_cast<std::uint8_t>(c);
            text_buf[r++] = static_cast<std::uint8_t>(c);
            r &= (N - 1);
        } else {
            const int i = (r - DecodePosition(in) - 1) & (N - 1);
            const int j = c - 255 + THRESHOLD;
            if (in.Overrun() || j > UnpackedSize - count) {
                ok = false;
                break;
            }
            ensure(j);
            for (int k = 0; k < j; k++) {
                const std::uint8_t b = text_buf[(i + k) & (N - 1)];
                out[count++] = b;
                text_buf[r++] = b;
                r &= (N - 1);
            }
        }
    }
    Output.resize(start + count);
    return ok;
}
} // namespace Lzhuf
