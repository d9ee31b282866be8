#pragma once
// The Load Game and Save Game commands of the main window, written as functions of what they
// need, so that the window's commands are one call each. What only the window can do comes in
// as callbacks; an empty callback does nothing.
#include <functional>
#include <memory>
#include <string>

class QWidget;
class TGameContext;
class TGameEngine;

struct TGameFileHooks {
    std::function<void()> StopTimer;           // kill the game timer (TimerId 0)
    std::function<void(int)> SetTimerPeriod;   // TTovScr::TimerPeriod in milliseconds
    std::function<void()> RestartTimer;        // TTovScr::RestartTimer
    std::function<void()> EndStartScreen;      // TTovScr::StartScreen := false
    std::function<void()> LayoutBoard;         // TTovScr::LayoutBoard
    std::function<void()> RepaintNow;          // refresh the window and repaint it at once
    std::function<void()> FocusWindow;         // give the main window the keyboard focus
    std::function<std::string()> TimeStamp;    // tests fix the time; else MakeTimeStamp
    // The file dialogs; tests replace them. Each answers whether a file was chosen.
    std::function<bool(std::string& path, const std::string& folder)> ChooseLoadPath;
    std::function<bool(std::string& path, const std::string& folder)> ChooseSavePath;
};

// Reads a saved game chosen by the player. The file is read and checked whole before anything
// changes; on any failure the current game (or the start screen) goes on as it was, with its
// timer, and "Game Load failure!" is shown.
void LoadGameCommand(TGameContext& context, std::unique_ptr<TGameEngine>& engine, QWidget* owner,
                     const TGameFileHooks& hooks);

// Writes the current game to a file chosen by the player; nothing without a game. A save that
// fails leaves any old file of that name whole and shows its failure text.
void SaveGameCommand(TGameContext& context, const std::unique_ptr<TGameEngine>& engine, QWidget* owner,
                     const TGameFileHooks& hooks);
