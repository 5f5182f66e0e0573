#pragma once
// What the app does when the phone's storage is full: the store keeps its values in memory
// (the sign-in, the settings) and tries to write them again every few seconds; the first
// failed write of a run puts up a notice over every screen, for a few seconds, that says so.
#include <string>

#include "engine/node.h"

namespace ui {
class Label;
}

class StorageNotice : public eng::Node {
  public:
    static constexpr const char* kText =
        "Your phone's storage is full. You stay signed in and your settings hold until the "
        "app closes: free some space to keep them.";
    static constexpr double kShowSeconds = 5.0;
    // How often unsaved values are tried again.
    static constexpr double kRetrySeconds = 5.0;

    StorageNotice();
    const char* TypeName() const override { return "StorageNotice"; }
    // Puts the notice up (again) for kShowSeconds.
    void Show();
    bool Showing() const;

  protected:
    void OnDestroy() override;

  private:
    eng::Node* panel_ = nullptr;
    eng::RoutineHandle hide_;
};
