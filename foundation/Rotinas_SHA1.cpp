// SHA-1 (FIPS 180-1) and the two printable forms the fiscal documents use.
#include "foundation/Rotinas.h"

#include <QByteArray>

#include <cstring>

namespace {

// State of one calculation: the five chaining words, the message length and the block being
// filled. The words must receive their initial values before the first byte is added; usados is
// the next free index of bloco.
struct Sha1Context {
    std::uint32_t estado[5];
    std::uint32_t bitsAlto = 0, bitsBaixo = 0; // message length in bits, 64-bit count in two words
    std::uint8_t bloco[64];
    std::size_t usados = 0;
};

// Wipes memory that held message bytes; volatile so the stores are kept.
void limpa(void *p, std::size_t n)
{
    volatile std::uint8_t *b = static_cast<volatile std::uint8_t *>(p);
    while (n--)
        *b++ = 0;
}

// n must be from 1 to 31, because with 0 the right shift would be by 32, which is undefined for a
// 32-bit value.
inline std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Mixes a full 64-byte block into the state and empties the block for the next bytes.
void processaBloco(Sha1Context &ctx)
{
    std::uint32_t w[80];
    // Bytes join with the highest first, whatever the machine's byte order: 61 62 63 80 becomes
    // 0x61626380.
    for (int t = 0; t < 16; ++t)
        w[t] = std::uint32_t(ctx.bloco[4 * t]) << 24 | std::uint32_t(ctx.bloco[4 * t + 1]) << 16 |
               std::uint32_t(ctx.bloco[4 * t + 2]) << 8 | std::uint32_t(ctx.bloco[4 * t + 3]);
    for (int t = 16; t < 80; ++t)
        w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    std::uint32_t a = ctx.estado[0], b = ctx.estado[1], c = ctx.estado[2], d = ctx.estado[3],
                  e = ctx.estado[4];
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t temp = rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = temp;
    }
    // The block's result is added to the previous state modulo 2^32, which chains each block to
    // those before it.
    ctx.estado[0] += a;
    ctx.estado[1] += b;
    ctx.estado[2] += c;
    ctx.estado[3] += d;
    ctx.estado[4] += e;
    ctx.usados = 0;
    limpa(w, sizeof w);
    limpa(ctx.bloco, sizeof ctx.bloco);
}

void acrescenta(Sha1Context &ctx, std::uint8_t byte)
{
    ctx.bloco[ctx.usados++] = byte;
    // A block is processed as soon as it fills, so on return usados is between 0 and 63 and there
    // is room for the next byte.
    if (ctx.usados == 64)
        processaBloco(ctx);
}

} // namespace

TSHA1Digest CalculaSHA1(const QString &Texto)
{
    // One byte per character: the callers pass ASCII text.
    QByteArray mensagem = Texto.toLatin1();
    Sha1Context ctx;
    const std::uint32_t inicial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::memcpy(ctx.estado, inicial, sizeof inicial);

    for (char ch : mensagem) {
        acrescenta(ctx, std::uint8_t(ch));
        ctx.bitsBaixo += 8;
        // The count grows by 8 and 2^32 is a multiple of 8, so an overflow lands exactly on 0 and
        // carries into the high word.
        if (ctx.bitsBaixo == 0)
            ++ctx.bitsAlto;
    }
    const std::uint32_t alto = ctx.bitsAlto, baixo = ctx.bitsBaixo;
    // Padding bytes go through acrescenta, which does not touch the bit counters, so the length
    // stays that of the message. For "abc": 3 bytes, 0x80, 52 zeros and 8 length bytes make one
    // block of 64.
    acrescenta(ctx, 0x80);
    // When 0x80 lands past index 55, the zeros complete this block and continue in a new one. A
    // 60-byte message takes 3 zeros to close the first block and 56 more in the second.
    while (ctx.usados != 56)
        acrescenta(ctx, 0);
    for (int i = 3; i >= 0; --i)
        acrescenta(ctx, std::uint8_t(alto >> (8 * i)));
    // The last of these bytes fills the block and triggers the final processing, so the state must
    // not be read earlier.
    for (int i = 3; i >= 0; --i)
        acrescenta(ctx, std::uint8_t(baixo >> (8 * i)));

    TSHA1Digest digest;
    // Each word is written from its highest byte: digest[5] is estado[1] shifted right by 16.
    for (int i = 0; i < 20; ++i)
        digest[i] = std::uint8_t(ctx.estado[i / 4] >> (24 - 8 * (i % 4)));
    limpa(&ctx, sizeof ctx);
    limpa(mensagem.data(), std::size_t(mensagem.size()));
    return digest;
}

QString ConverteDigestHexa(const TSHA1Digest &Digest)
{
    static const char digitos[] = "0123456789abcdef";
    QString r;
    r.reserve(40);
    for (std::uint8_t b : Digest) {
        r += QLatin1Char(digitos[b >> 4]);
        r += QLatin1Char(digitos[b & 0x0F]);
    }
    return r;
}

QString CodificaBase64(const QString &Texto)
{
    static const char alfabeto[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    QString r;
    std::uint32_t acumulador = 0;
    int pendentes = 0;
    for (QChar c : Texto) {
        // Only the low eight bits of each character are encoded.
        acumulador = (acumulador << 8) | (c.unicode() & 0xFF);
        pendentes += 8;
        // Six bits make one output character, so every third byte yields two. "A" (0x41) gives
        // index 16, "G", and leaves the two bits 01.
        while (pendentes > 5) {
            pendentes -= 6;
            r += QLatin1Char(alfabeto[(acumulador >> pendentes) & 0x3F]);
        }
        acumulador &= (1u << pendentes) - 1;
    }
    // One or two bytes beyond a multiple of three leave 2 or 4 bits, which are filled with zeros
    // on the right: the 01 left by "A" becomes 16, so the result is "GG".
    if (pendentes == 2 || pendentes == 4)
        r += QLatin1Char(alfabeto[(acumulador << (6 - pendentes)) & 0x3F]);
    return r;
}
