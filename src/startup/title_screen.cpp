// LRPRES2: the title screen. Waits for a key, marks the start-up complete
// and starts the main menu.
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

constexpr int kBlackAndWhite = 1;

// The emblem's outline and the inner panel are frames of T-pieces and
// crossings.
constexpr FrameGlyphs kEmblemOutline{201, 203, 187, 204, 185, 200, 202, 188};
constexpr FrameGlyphs kInnerPanel{206, 202, 206, 185, 204, 206, 203, 206};

void drawFrameAndEmblem(Screen& screen, bool& alternate, bool withTitle) {
  screen.clear();
  drawFrame(screen, 2, 2, 24, 79, kDoubleLineFrame);
  // Emblem: the alternation of its columns carries on from one drawing to the next.
  drawFrame(screen, 7, 20, 14, 60, kEmblemOutline);
  for (int c = 21; c <= 59; ++c) {
    const std::uint8_t ch = alternate ? 201 : 0;
    alternate = !alternate;
    for (int r = 8; r <= 13; ++r) screen.setCell(r, c, ch);
  }
  // Inner panel, blank inside.
  for (int r = 10; r <= 11; ++r) {
    for (int c = 25; c <= 55; ++c) screen.setCell(r, c, ' ');
  }
  drawFrame(screen, 9, 24, 12, 56, kInnerPanel);
  if (withTitle) screen.printAt(10, 34, "LEASORIA +gold");
}

void drawTitleScreen(Session& session) {
  Screen& screen = session.screen();
  const bool blackAndWhite = session.state.monitor_type == kBlackAndWhite;
  bool alternate = true;
  if (blackAndWhite) {
    drawFrameAndEmblem(screen, alternate, true);
  } else {
    screen.setColor(7, 1);
    screen.setBorder(0);
    drawFrameAndEmblem(screen, alternate, false);
    screen.present();
    screen.setColor(0, 1);
    screen.setBorder(7);
    screen.setColor(15, 1);
    screen.setBorder(9);
    drawFrameAndEmblem(screen, alternate, true);
  }
  // Single-line box under the emblem.
  drawFrame(screen, 21, 14, 23, 67, kSingleLineFrame);
  blinkEmphasis(session, 18, 28, "PRESS ANY KEY TO CONTINUE");
}

std::string runTitleScreen(Session& session) {
  capsLockForce(session);
  drawTitleScreen(session);
  session.keyboard().waitKey();
  if (session.state.monitor_type != kBlackAndWhite) {
    session.screen().setColor(15, 1);
    session.screen().setBorder(9);
  }
  session.state.startup_marker() = mode::STARTUP_COMPLETE;
  return "LRMENU10";
}

const ProgramRegistration kRegistration{"LRPRES2", &runTitleScreen};

}  // namespace

}  // namespace lr
