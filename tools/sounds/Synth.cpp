/*
 * Renders the game's sounds by mixing voices into a Track of float samples at SampleRate.
 * MakeTrack allocates silence, and each Add function adds one voice from its start time, cut off
 * at the track's end and shaped by EnvelopeAt or its own decay. Noise voices pull pseudo-random
 * samples from a Noise the caller passes in, whose state carries on across calls, and filter them
 * through a Biquad. Finish must come last, because it scales the summed mix to a given peak and
 * fades both ends.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sounds {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Nyquist = SampleRate / 2.0;

// A sin² ease from 0 to 1 with zero slope at both ends; the clamp holds it at 0 below 0 and at 1
// above 1, and x = 0.5 gives 0.5.
double SmoothStep(double x)
{
    const double s = std::sin(Pi / 2 * std::clamp(x, 0.0, 1.0));
    return s * s;
}

int FirstSample(double start) { return std::max(0, int(std::lround(start * SampleRate))); }

// This is an exclusive end, clipped to the track, so a voice running past the end is cut short; a
// start beyond the end leaves the loop empty.
int LastSample(const Track& track, double start, double length)
{
    return std::min(int(track.size()), int(std::lround((start + length) * SampleRate)));
}

// A struck sound lasts until its decay has fallen below a thousandth.
double HitLength(const Envelope& env) { return env.attack + 7 * env.decay; }

}   // namespace

Track MakeTrack(double seconds) { return Track(size_t(std::lround(seconds * SampleRate)), 0.0f); }

// t counts seconds from the voice's start. The level eases up over the attack, then decays toward
// the sustain level with time constant decay, and after length it is faded out over the release.
// With {0.03, 0.35, 0.75, 0.12} at t = 0.38: 0.75 + 0.25 * e^-1 ≈ 0.84.
double EnvelopeAt(const Envelope& env, double t, double length)
{
    if (t < 0)
        return 0;
    double level = t < env.attack ? SmoothStep(t / env.attack)
                                  : env.sustain + (1 - env.sustain) * std::exp(-(t - env.attack) / env.decay);
    if (t > length && env.release > 0)
        level *= 1 - SmoothStep((t - length) / env.release);
    return level;
}

// This is an xorshift step with shifts 13, 17 and 5. A state of zero would stay zero, so seeds
// must be non-zero; dividing by 2^31 and subtracting 1 centres the output on zero.
float Noise::Next()
{
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return float(State) / 2147483648.0f - 1.0f;
}

// The frequency is capped at 95% of Nyquist to keep w below pi. The coefficients are pre-divided
// by a0, so Run needs no division, and the gain at freq is 1.
void Biquad::SetBandPass(double freq, double q)
{
    const double w = 2 * Pi * std::min(freq, Nyquist * 0.95) / SampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    B0 = alpha / a0;
    B1 = 0;
    B2 = -alpha / a0;
    A1 = -2 * std::cos(w) / a0;
    A2 = (1 - alpha) / a0;
}

void Biquad::SetLowPass(double freq, double q)
{
    const double w = 2 * Pi * std::min(freq, Nyquist * 0.95) / SampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    B0 = (1 - c) / 2 / a0;
    B1 = (1 - c) / a0;
    B2 = B0;
    A1 = -2 * c / a0;
    A2 = (1 - alpha) / a0;
}

void Biquad::SetHighPass(double freq, double q)
{
    const double w = 2 * Pi * std::min(freq, Nyquist * 0.95) / SampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    B0 = (1 + c) / 2 / a0;
    B1 = -(1 + c) / a0;
    B2 = B0;
    A1 = -2 * c / a0;
    A2 = (1 - alpha) / a0;
}

// Keeps the last two inputs and outputs, so each voice needs its own Biquad. The coefficients may
// be changed between calls without clearing this history.
float Biquad::Run(float x)
{
    const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1;
    X1 = x;
    Y2 = Y1;
    Y1 = y;
    return float(y);
}

// Sums harmonic n at partials[n - 1], skipping any above 90% of Nyquist. The voice is rendered for
// length plus release, so the release tail is included.
void AddTone(Track& track, double start, double length, double freq, const std::vector<double>& partials,
             const Envelope& env, double gain, double vibratoDepth, double vibratoRate)
{
    const int first = FirstSample(start);
    const int last = LastSample(track, start, length + env.release);
    double phase = 0;
    for (int i = first; i < last; ++i) {
        const double t = double(i - first) / SampleRate;
        // Vibrato fades in, as a player's would.
        const double vib = vibratoDepth * SmoothStep(t / 0.25) * std::sin(2 * Pi * vibratoRate * t);
        // Phase is accumulated rather than computed from t, so vibrato bends the pitch without
        // jumps in the waveform.
        phase += 2 * Pi * freq * (1 + vib) / SampleRate;
        double v = 0;
        for (size_t n = 1; n <= partials.size(); ++n)
            if (freq * double(n) < Nyquist * 0.9)
                v += partials[n - 1] * std::sin(phase * double(n));
        track[size_t(i)] += float(gain * EnvelopeAt(env, t, length) * v);
    }
}

// Harmonic n has amplitude open^(n-1) / n, for up to 14 harmonics: with open = 0.5 that gives 1,
// 0.25 and 0.083.
void AddBrass(Track& track, double start, double length, double freq, double gain, double brightness,
              double vibratoDepth)
{
    const Envelope env{0.03, 0.35, 0.75, 0.12};
    const int first = FirstSample(start);
    const int last = LastSample(track, start, length + env.release);
    double phase = 0;
    for (int i = first; i < last; ++i) {
        const double t = double(i - first) / SampleRate;
        const double vib = vibratoDepth * SmoothStep((t - 0.1) / 0.3) * std::sin(2 * Pi * 5.5 * t);
        phase += 2 * Pi * freq * (1 + vib) / SampleRate;
        // The tone opens during the attack and mellows as the note is held.
        const double open = brightness * (0.55 + 0.45 * std::exp(-t / 0.12)) * SmoothStep(t / 0.02);
        double v = 0;
        double amp = 1;
        for (int n = 1; n <= 14 && freq * n < Nyquist * 0.9; ++n) {
            v += amp / n * std::sin(phase * n);
            amp *= open;
        }
        track[size_t(i)] += float(gain * EnvelopeAt(env, t, length) * v);
    }
}

// Each partial sits at an off-integer ratio and decays faster the higher it is. The sound lasts
// six decays with a 3 ms attack, and the last 20% fades out: decay 0.16 lasts 0.96 s and starts
// fading at 0.768 s.
void AddBell(Track& track, double start, double freq, double decay, double gain)
{
    struct Partial {
        double ratio, amp, decayScale;
    };
    static const Partial partials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {3.01, 0.25, 0.4}, {4.16, 0.18, 0.3}, {5.43, 0.1, 0.22}};
    const double length = decay * 6;
    const int first = FirstSample(start);
    const int last = LastSample(track, start, length);
    for (int i = first; i < last; ++i) {
        const double t = double(i - first) / SampleRate;
        const double attack = SmoothStep(t / 0.003);
        const double tail = 1 - SmoothStep((t - length * 0.8) / (length * 0.2));
        double v = 0;
        for (const Partial& p : partials)
            if (freq * p.ratio < Nyquist * 0.9)
                v += p.amp * std::exp(-t / (decay * p.decayScale)) * std::sin(2 * Pi * freq * p.ratio * t);
        track[size_t(i)] += float(gain * attack * tail * v);
    }
}

// The pitch glides from freq toward endFreq with a 30 ms time constant, and the sound lasts seven
// decays. For 200 to 140 Hz, f is about 162 Hz at 30 ms.
void AddThump(Track& track, double start, double freq, double endFreq, double decay, double gain)
{
    const double length = decay * 7;
    const int first = FirstSample(start);
    const int last = LastSample(track, start, length);
    double phase = 0;
    for (int i = first; i < last; ++i) {
        const double t = double(i - first) / SampleRate;
        const double f = endFreq + (freq - endFreq) * std::exp(-t / 0.03);
        phase += 2 * Pi * f / SampleRate;
        const double env = SmoothStep(t / 0.002) * std::exp(-t / decay);
        track[size_t(i)] += float(gain * env * std::sin(phase));
    }
}

// A length of zero or less means a struck sound lasting HitLength. The band centre glides
// geometrically from freq to endFreq, so 700 to 4200 Hz passes about 1715 Hz halfway.
void AddNoiseBand(Track& track, Noise& noise, double start, double length, double freq, double endFreq,
                  double q, const Envelope& env, double gain)
{
    if (length <= 0)
        length = HitLength(env);
    const int first = FirstSample(start);
    const int last = LastSample(track, start, length + env.release);
    // At least 1, so along never divides by zero.
    const int count = std::max(1, last - first);
    Biquad filter;
    for (int i = first; i < last; ++i) {
        const double t = double(i - first) / SampleRate;
        const double along = double(i - first) / count;
        filter.SetBandPass(freq * std::pow(endFreq / freq, along), q);
        track[size_t(i)] += float(gain * EnvelopeAt(env, t, length) * filter.Run(noise.Next()));
    }
}

void AddNoiseHigh(Track& track, Noise& noise, double start, double length, double cutoff, const Envelope& env,
                  double gain)
{
    if (length <= 0)
        length = HitLength(env);
    const int first = FirstSample(start);
    const int last = LastSample(track, start, length + env.release);
    Biquad filter;
    filter.SetHighPass(cutoff, 0.7);
    for (int i = first; i < last; ++i) {
        const double t = double(i - first) / SampleRate;
        track[size_t(i)] += float(gain * EnvelopeAt(env, t, length) * filter.Run(noise.Next()));
    }
}

// Scales the largest absolute sample to peak, and an all-silent track is left unscaled. Fades are
// capped at the track length, and a fade of zero samples skips its loop.
void Finish(Track& track, double peak, double fadeIn, double fadeOut)
{
    float top = 0;
    for (float s : track)
        top = std::max(top, std::abs(s));
    if (top > 0)
        for (float& s : track)
            s = float(s * peak / top);
    const int n = int(track.size());
    const int in = std::min(n, int(fadeIn * SampleRate));
    const int out = std::min(n, int(fadeOut * SampleRate));
    for (int i = 0; i < in; ++i)
        track[size_t(i)] *= float(SmoothStep(double(i) / in));
    for (int i = 0; i < out; ++i)
        track[size_t(n - 1 - i)] *= float(SmoothStep(double(i) / out));
}

}   // namespace Sounds
