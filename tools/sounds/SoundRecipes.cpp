#include "SoundRecipes.h"

namespace Sounds {
namespace {

// Equal-tempered pitches used below.
constexpr double A2 = 110.00, C3 = 130.81, E3 = 164.81, G3 = 196.00, A3 = 220.00, C4 = 261.63, E4 = 329.63,
                 G4 = 392.00, C5 = 523.25, D5 = 587.33, E5 = 659.26, G5 = 783.99, B5 = 987.77, C6 = 1046.50,
                 D6 = 1174.66, E6 = 1318.51, G6 = 1567.98, C7 = 2093.00;

// A card laid on the felt: a short paper snap over a soft low thud.
Track CardDown()
{
    Track t = MakeTrack(0.12);
    Noise noise(11);
    AddNoiseBand(t, noise, 0.0, 0.0, 2400, 1800, 0.9, {0.0015, 0.016, 0, 0.0}, 1.0);
    AddNoiseBand(t, noise, 0.0, 0.0, 420, 300, 0.8, {0.003, 0.03, 0, 0.0}, 0.9);
    AddThump(t, 0.0, 200, 140, 0.025, 0.25);
    Finish(t, 0.5, 0.001, 0.02);
    return t;
}

// A computer calls GO: a two-note bugle call rising a fourth.
Track CallGo()
{
    Track t = MakeTrack(0.8);
    AddBrass(t, 0.01, 0.11, G4, 0.8, 0.62);
    AddBrass(t, 0.15, 0.42, C5, 1.0, 0.62, 0.004);
    Finish(t, 0.7, 0.005, 0.04);
    return t;
}

// Three cards of a month left on the table: a quick three-note chime.
Track MadeTrip()
{
    Track t = MakeTrack(0.95);
    AddBell(t, 0.00, G5, 0.16, 0.8);
    AddBell(t, 0.08, B5, 0.16, 0.8);
    AddBell(t, 0.16, D6, 0.18, 0.9);
    Finish(t, 0.6, 0.002, 0.05);
    return t;
}

// All four cards of a month collected: a brighter four-note chime with a ring on top.
Track CollTrip()
{
    Track t = MakeTrack(1.3);
    AddBell(t, 0.00, C6, 0.16, 0.8);
    AddBell(t, 0.06, E6, 0.16, 0.8);
    AddBell(t, 0.12, G6, 0.17, 0.85);
    AddBell(t, 0.18, C7, 0.20, 0.9);
    AddBell(t, 0.18, C6, 0.20, 0.35);
    Finish(t, 0.62, 0.002, 0.06);
    return t;
}

// Plain cards pulled from the opponents: an upward swish.
Track PullPlains()
{
    Track t = MakeTrack(0.42);
    Noise noise(7);
    AddNoiseBand(t, noise, 0.0, 0.2, 700, 4200, 1.6, {0.14, 0.2, 0.6, 0.2}, 1.0);
    AddNoiseBand(t, noise, 0.02, 0.18, 1400, 6000, 3.0, {0.12, 0.2, 0.5, 0.18}, 0.5);
    Finish(t, 0.45, 0.005, 0.03);
    return t;
}

// A hand won: a bright rising triplet into a held chord.
Track WonHand()
{
    Track t = MakeTrack(1.35);
    AddBrass(t, 0.01, 0.08, C5, 0.8, 0.66);
    AddBrass(t, 0.12, 0.08, E5, 0.8, 0.66);
    AddBrass(t, 0.23, 0.08, G5, 0.85, 0.66);
    AddBrass(t, 0.34, 0.75, C6, 0.8, 0.6, 0.004);
    AddBrass(t, 0.34, 0.75, E5, 0.45, 0.5);
    AddBrass(t, 0.34, 0.75, G5, 0.4, 0.5);
    Finish(t, 0.72, 0.005, 0.06);
    return t;
}

// A computer won the game: a soft, falling minor phrase on a mellow horn.
Track CompWon()
{
    Track t = MakeTrack(1.6);
    const std::vector<double> horn = {1.0, 0.35, 0.12, 0.05};
    AddTone(t, 0.01, 0.18, E4, horn, {0.03, 0.4, 0.7, 0.08}, 0.8);
    AddTone(t, 0.23, 0.18, C4, horn, {0.03, 0.4, 0.7, 0.08}, 0.8);
    AddTone(t, 0.45, 0.85, A3, horn, {0.04, 0.5, 0.6, 0.25}, 0.85, 0.003);
    AddTone(t, 0.45, 0.85, A2, horn, {0.06, 0.5, 0.6, 0.25}, 0.45);
    AddTone(t, 0.45, 0.85, E3, horn, {0.06, 0.5, 0.6, 0.25}, 0.3);
    Finish(t, 0.5, 0.005, 0.08);
    return t;
}

// The human won the game: a longer fanfare ending on a full chord with a sparkle.
Track Congrats()
{
    Track t = MakeTrack(2.6);
    const double b = 0.68;
    AddBrass(t, 0.01, 0.08, G4, 0.75, b);
    AddBrass(t, 0.13, 0.08, G4, 0.75, b);
    AddBrass(t, 0.25, 0.08, G4, 0.75, b);
    AddBrass(t, 0.37, 0.32, C5, 0.9, b, 0.003);
    AddBrass(t, 0.37, 0.32, G4, 0.4, 0.5);
    AddBrass(t, 0.79, 0.09, E5, 0.8, b);
    AddBrass(t, 0.92, 0.09, D5, 0.8, b);
    // The closing chord.
    AddBrass(t, 1.05, 1.2, C6, 0.75, 0.62, 0.004);
    AddBrass(t, 1.05, 1.2, G5, 0.5, 0.55);
    AddBrass(t, 1.05, 1.2, E5, 0.5, 0.55);
    AddBrass(t, 1.05, 1.2, C5, 0.55, 0.55);
    AddTone(t, 1.05, 1.2, C3, {1.0, 0.4, 0.15}, {0.05, 0.6, 0.7, 0.3}, 0.45);
    AddBell(t, 1.10, G6, 0.18, 0.25);
    AddBell(t, 1.22, C7, 0.2, 0.25);
    Finish(t, 0.8, 0.005, 0.1);
    return t;
}

// A snare roll that swells towards a closing accent.
Track DrumRoll()
{
    Track t = MakeTrack(2.3);
    Noise noise(23);
    Noise jitter(5);
    const double rollEnd = 1.75;
    const double stroke = 1.0 / 26;
    int n = 0;
    for (double at = 0.005; at < rollEnd; at += stroke, ++n) {
        const double swell = 0.35 + 0.65 * (at / rollEnd) * (at / rollEnd);
        // Alternate hands a little unevenly, as a drummer does.
        const double hand = (n % 2 ? 0.85 : 1.0) * (0.9 + 0.1 * jitter.Next());
        AddNoiseBand(t, noise, at, 0.0, 3000, 2600, 0.7, {0.001, 0.045, 0, 0.0}, swell * hand);
        AddThump(t, at, 240, 185, 0.025, 0.35 * swell * hand);
    }
    // The closing hit: snare, bass drum and a cymbal wash.
    AddNoiseBand(t, noise, rollEnd, 0.0, 2800, 2200, 0.7, {0.001, 0.09, 0, 0.0}, 0.95);
    AddThump(t, rollEnd, 120, 70, 0.1, 0.45);
    AddNoiseHigh(t, noise, rollEnd, 0.0, 5000, {0.002, 0.22, 0, 0.0}, 0.7);
    Finish(t, 0.8, 0.003, 0.08);
    return t;
}

}   // namespace

const std::vector<Recipe>& AllRecipes()
{
    static const std::vector<Recipe> recipes = {
        {"CALLGO", CallGo},     {"CARDDOWN", CardDown},   {"COLLTRIP", CollTrip},
        {"COMPWON", CompWon},   {"CONGRATS", Congrats},   {"DRUMROLL", DrumRoll},
        {"MADETRIP", MadeTrip}, {"PULLPLNS", PullPlains}, {"WONHAND", WonHand},
    };
    return recipes;
}

}   // namespace Sounds
