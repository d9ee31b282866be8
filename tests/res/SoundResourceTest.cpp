// The game's nine WAVE resources: present, well-formed 16-bit PCM, short, and free of clicks
// and clipping.
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct SoundCase {
    const char* Name;
    double MaxSeconds;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.Name; }

// CARDDOWN plays at every card laid or turned up, so it must be over quickly.
const SoundCase Sounds[] = {
    {"CALLGO", 3.0},   {"CARDDOWN", 0.4}, {"COLLTRIP", 3.0}, {"COMPWON", 3.0}, {"CONGRATS", 3.0},
    {"DRUMROLL", 3.0}, {"MADETRIP", 3.0}, {"PULLPLNS", 3.0}, {"WONHAND", 3.0},
};

// The largest positive 16-bit sample; every loudness threshold below is a fraction of it.
constexpr int FullScale = 32767;

// The fmt fields stay zero unless an "fmt " chunk was read, and HasFmt and HasData record which
// chunks were seen.
struct Wave {
    int Format = 0, Channels = 0, SampleRate = 0, ByteRate = 0, BlockAlign = 0, Bits = 0;
    bool HasFmt = false, HasData = false;
    std::vector<int16_t> Samples;
};

// Both read little-endian values at a byte offset; ParseWave checks the bounds before each read.
uint32_t U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

uint16_t U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Walks the RIFF chunks; every length must agree with the bytes that are really there.
void ParseWave(const QByteArray& bytes, Wave& wave)
{
    // These ASSERTs return only from ParseWave, so the caller has to check HasFatalFailure itself.
    ASSERT_GE(bytes.size(), 12);
    ASSERT_EQ(bytes.left(4), "RIFF");
    ASSERT_EQ(bytes.mid(8, 4), "WAVE");
    // The RIFF size counts every byte after its first 8: a 1000-byte file must state 992.
    ASSERT_EQ(qsizetype(U32(bytes, 4)), bytes.size() - 8) << "RIFF length disagrees with the file";
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype length = U32(bytes, at + 4);
        const qsizetype body = at + 8;
        // A chunk's stated length must fit in the bytes that follow its 8-byte header.
        ASSERT_LE(body + length, bytes.size()) << "chunk " << id.constData() << " runs past the end";
        if (id == "fmt ") {
            // 16 bytes hold the PCM fields read here; any longer format block is accepted, and its
            // extra bytes are ignored.
            ASSERT_GE(length, 16);
            wave.Format = U16(bytes, body);
            wave.Channels = U16(bytes, body + 2);
            wave.SampleRate = int(U32(bytes, body + 4));
            wave.ByteRate = int(U32(bytes, body + 8));
            wave.BlockAlign = U16(bytes, body + 12);
            wave.Bits = U16(bytes, body + 14);
            wave.HasFmt = true;
        } else if (id == "data") {
            // Each 16-bit sample takes two bytes, so sample i starts at body + 2 × i.
            ASSERT_EQ(length % 2, 0);
            wave.Samples.resize(size_t(length / 2));
            for (size_t i = 0; i < wave.Samples.size(); ++i)
                wave.Samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + 2 * qsizetype(i));
            wave.HasData = true;
        }
        // Chunks are padded to an even length: a 7-byte chunk is followed by the next header at
        // body + 8.
        at = body + length + (length & 1);
    }
    // The walk has to end exactly at the end of the file; fewer than 8 leftover bytes stop the
    // loop and fail here.
    ASSERT_EQ(at, bytes.size()) << "trailing bytes after the last chunk";
}

// The peak of the absolute samples in [from, to), with to clamped to the size; abs is taken on
// int, so −32768 gives 32768.
int PeakOf(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

class SoundResource : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundResource, IsShortCleanPcmWave)
{
    const SoundCase& c = GetParam();
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(c.Name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "resource missing";
    Wave wave;
    ParseWave(file.readAll(), wave);
    // A fatal failure inside ParseWave leaves the wave half-filled, so the test stops here.
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(wave.HasFmt);
    ASSERT_TRUE(wave.HasData);
    EXPECT_EQ(wave.Format, 1) << "PCM";
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(wave.Bits, 16);
    EXPECT_TRUE(wave.SampleRate == 22050 || wave.SampleRate == 44100) << wave.SampleRate;
    EXPECT_EQ(wave.BlockAlign, 2);
    EXPECT_EQ(wave.ByteRate, wave.SampleRate * 2);

    const std::vector<int16_t>& s = wave.Samples;
    ASSERT_FALSE(s.empty());
    // For example, 8820 samples at 22050 Hz last 0.4 s, exactly CARDDOWN's limit.
    const double seconds = double(s.size()) / wave.SampleRate;
    EXPECT_LE(seconds, c.MaxSeconds);

    // Audible, but below full scale everywhere.
    const int peak = PeakOf(s, 0, s.size());
    // With these bounds the peak must lie above 1638 and below 32111.
    EXPECT_GT(peak, FullScale / 20) << "practically silent";
    EXPECT_LT(peak, FullScale * 98 / 100) << "peak at full scale: clipped";

    // Faded in and out: the ends sit at silence and the first and last moments stay quiet.
    const size_t ms = size_t(wave.SampleRate / 1000);
    // The first and last samples must each lie within ±327.
    EXPECT_LE(std::abs(int(s.front())), FullScale / 100);
    EXPECT_LE(std::abs(int(s.back())), FullScale / 100);
    // At 22050 Hz these windows are the first 11 samples and the last 110 samples, and the peak in
    // each must stay at or below 3276.
    EXPECT_LE(PeakOf(s, 0, ms / 2), FullScale / 10) << "starts with a click";
    EXPECT_LE(PeakOf(s, s.size() - 5 * ms, s.size()), FullScale / 10) << "ends with a click";
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundResource, testing::ValuesIn(Sounds),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                             // Each sound's name becomes its test name, so it must be a valid
                             // gtest identifier.
                             return std::string(info.param.Name);
                         });

// A sound file added to res/sounds must also reach the program (and be one the game plays).
TEST(SoundResources, EveryFileInTheFolderIsEmbeddedAndKnown)
{
    const QStringList files =
        QDir(QStringLiteral(TOVAK_RES_SOURCE_DIR "/sounds")).entryList({"*.wav"}, QDir::Files);
    for (const QString& f : files) {
        EXPECT_TRUE(QFile::exists(":/sounds/" + f)) << f.toStdString();
        // chopped(4) drops ".wav", and the rest must match a listed name exactly, case included.
        const QString name = f.chopped(4);
        EXPECT_TRUE(std::any_of(std::begin(Sounds), std::end(Sounds), [&](const SoundCase& c) {
            return name == QLatin1String(c.Name);
        })) << f.toStdString();
    }
}

}   // namespace
