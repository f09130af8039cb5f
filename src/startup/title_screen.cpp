// LRPRES2: the title screen. Waits for a key, marks the start-up complete
// and starts the main menu.
#include "shared/program_registry.h"
#include "shared/screen_conventions.h"

namespace lr {

namespace {

constexpr int kBlackAndWhite = 1;

void drawFrameAndEmblem(Screen& screen, bool& alternate, bool withTitle) {
  screen.clear();
  // Double-line frame.
  screen.setCell(2, 2, 201);
  screen.setCell(2, 79, 187);
  screen.setCell(24, 2, 200);
  screen.setCell(24, 79, 188);
  for (int c = 3; c <= 78; ++c) {
    screen.setCell(2, c, 205);
    screen.setCell(24, c, 205);
  }
  for (int r = 3; r <= 23; ++r) {
    screen.setCell(r, 2, 186);
    screen.setCell(r, 79, 186);
  }
  // Emblem: the alternation of its columns carries on from one drawing to the next.
  for (int c = 20; c <= 60; ++c) {
    std::uint8_t ch = 0;
    if (c == 20) {
      ch = 204;
    } else if (c == 60) {
      ch = 185;
    } else {
      ch = alternate ? 201 : 0;
      alternate = !alternate;
    }
    for (int r = 8; r <= 13; ++r) screen.setCell(r, c, ch);
  }
  for (int c = 21; c <= 59; ++c) {
    screen.setCell(7, c, 203);
    screen.setCell(14, c, 202);
  }
  screen.setCell(7, 20, 201);
  screen.setCell(7, 60, 187);
  screen.setCell(14, 20, 200);
  screen.setCell(14, 60, 188);
  // Inner panel.
  for (int r = 9; r <= 12; ++r) {
    screen.setCell(r, 24, 185);
    screen.setCell(r, 56, 204);
    for (int c = 25; c <= 55; ++c) screen.setCell(r, c, ' ');
  }
  for (int c = 25; c <= 55; ++c) {
    screen.setCell(9, c, 202);
    screen.setCell(12, c, 203);
  }
  for (int r : {9, 12}) {
    screen.setCell(r, 24, 206);
    screen.setCell(r, 56, 206);
  }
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
  for (int c = 15; c <= 66; ++c) {
    screen.setCell(21, c, 196);
    screen.setCell(23, c, 196);
  }
  screen.setCell(22, 14, 179);
  screen.setCell(22, 67, 179);
  screen.setCell(21, 14, 218);
  screen.setCell(21, 67, 191);
  screen.setCell(23, 14, 192);
  screen.setCell(23, 67, 217);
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
