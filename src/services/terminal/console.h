// The terminal room (services/terminal/): the console that every screen is shown through and its
// two devices, the real terminal (raw mode, the modes it switches on and always restores, the
// signals) and the headless console of the tests; the key codes and the decoder that reads them
// from terminal bytes, the ANSI writer and the screen image. It uses the text room (code page
// 437) and the time room (the fake clock the headless console moves), never the other rooms.
//
// The device behind the screen service: it shows the screen image, delivers key codes and
// sounds the bell. The terminal backend and the headless test backend implement it.
#pragma once

#include <functional>

#include "services/terminal/screen_image.h"

namespace zt {

class Console {
 public:
  virtual ~Console() = default;

  // Makes the device show `image` (sending only what changed since the last call).
  virtual void present(const ScreenImage& image) = 0;

  // Waits until a key code arrives and returns it, or returns key::kNone once
  // `timeout_hundredths` have passed; a negative time-out waits for ever.
  virtual int read_key(int timeout_hundredths = -1) = 0;

  // The key code waiting to be read, without taking it; key::kNone when none is waiting.
  virtual int peek_key() = 0;

  virtual void beep() = 0;

  // The most characters one pasted text may type from now on (what the field waiting for it
  // can take, with a margin); the rest of that paste is dropped. Devices without pasting
  // ignore it.
  virtual void set_paste_limit(int /*characters*/) {}
};

}  // namespace zt
