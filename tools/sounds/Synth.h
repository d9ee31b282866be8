#pragma once
#include <cstdint>
#include <vector>

// Small additive and subtractive synthesis on a mono track of float samples (-1..1).
namespace Sounds {

constexpr int SampleRate = 22050;

using Track = std::vector<float>;

Track MakeTrack(double seconds);

// Attack with a smooth (sine-squared) rise, exponential decay towards the sustain level, and a
// smooth release that starts when the note's length is over (no release: the decay alone ends it).
struct Envelope {
    double attack = 0.005;
    double decay = 0.25;   // time constant of the fall from 1 towards sustain
    double sustain = 0.0;
    double release = 0.05;
};

double EnvelopeAt(const Envelope& env, double t, double length);

// Deterministic white noise, so that every run writes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed)
        : State(seed ? seed : 1)
    {
    }
    float Next();

private:
    uint32_t State;
};

// A second-order filter (the usual audio cookbook forms).
class Biquad {
public:
    void SetBandPass(double freq, double q);
    void SetLowPass(double freq, double q);
    void SetHighPass(double freq, double q);
    float Run(float x);

private:
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

// A harmonic note: partial n (1-based) has amplitude partials[n - 1].
void AddTone(Track& track, double start, double length, double freq, const std::vector<double>& partials,
             const Envelope& env, double gain, double vibratoDepth = 0.0, double vibratoRate = 5.5);

// A brass-like note whose upper harmonics open during the attack and close a little after it;
// brightness 0..1 sets how many harmonics speak.
void AddBrass(Track& track, double start, double length, double freq, double gain, double brightness,
              double vibratoDepth = 0.0);

// A struck chime: slightly inharmonic partials, the higher ones dying sooner.
void AddBell(Track& track, double start, double freq, double decay, double gain);

// A decaying sine, for the body of a drum or a thump.
void AddThump(Track& track, double start, double freq, double endFreq, double decay, double gain);

// Band-passed noise whose centre glides (logarithmically) from freq to endFreq. A length of 0
// makes a struck sound that lasts as long as its decay.
void AddNoiseBand(Track& track, Noise& noise, double start, double length, double freq, double endFreq,
                  double q, const Envelope& env, double gain);

// High-passed noise, for cymbal-like hiss; length 0 as above.
void AddNoiseHigh(Track& track, Noise& noise, double start, double length, double cutoff, const Envelope& env,
                  double gain);

// Scales the track to the given peak and fades both ends, so that nothing clicks or clips.
void Finish(Track& track, double peak, double fadeIn, double fadeOut);

}   // namespace Sounds
