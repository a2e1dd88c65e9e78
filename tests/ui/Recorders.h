#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundFacility.h"
#include "engine/core/Entity.h"
#include "engine/scene/Templates.h"
#include "engine/core/Runtime.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/FirebaseHandler.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupList.h"
#include "ui/framework/PopupManager.h"

namespace game::test {

// Popups: gives each kind a template whose popup notes every time the manager opens it.
class PopupRecorder {
 public:
  struct Opened {
    PopupType type;
    bool holdOK;
  };

  class RecordingPopup : public PopupCommon {
   public:
    explicit RecordingPopup(std::shared_ptr<std::vector<Opened>> log) : log_(std::move(log)) {}
    void Open(PopupType popupType, Callback ok, Callback negative, Callback close, bool holdOK,
              bool holdNegative) override {
      log_->push_back({popupType, holdOK});
      PopupCommon::Open(popupType, std::move(ok), std::move(negative), std::move(close), holdOK, holdNegative);
    }

   private:
    std::shared_ptr<std::vector<Opened>> log_;
  };

  explicit PopupRecorder(std::initializer_list<PopupType> kinds) : log_(std::make_shared<std::vector<Opened>>()) {
    engine::Entity& holder = engine::Entity::Create("PopupList");
    PopupList& list = holder.AddComponent<PopupList>();
    for (PopupType kind : kinds) {
      const std::string name = "RecordedPopup" + std::to_string(static_cast<int>(kind));
      auto log = log_;
      engine::Templates::Get().Add(name, [log, name](engine::Transform* parent) -> engine::Entity& {
        engine::Entity& e = engine::Entity::Create(name, parent);
        e.AddComponent<RecordingPopup>(log);
        return e;
      });
      list.listPopupType.push_back(kind);
      list.listPopupObject.push_back(name);
    }
    list.BuildDictionary();
    PopupManager::Instance().m_PopupList = &list;
  }

  std::vector<PopupType> Kinds() const {
    std::vector<PopupType> kinds;
    for (const Opened& o : *log_) kinds.push_back(o.type);
    return kinds;
  }
  const std::vector<Opened>& Log() const { return *log_; }

 private:
  std::shared_ptr<std::vector<Opened>> log_;
};

// Sounds: the clips the running sound facility started (its null backend keeps the log).
inline std::vector<std::string> PlayedClips() {
  std::vector<std::string> clips;
  for (const engine::AudioLogEntry& e : engine::SoundFacility::Get().AudioLog()) {
    if (!e.music) clips.push_back(e.clip);
  }
  return clips;
}

// Events: an analytics service that notes what it is handed. Its dependency check answers at
// once, unless `holdDependencyCheck` keeps the continuation for the test to run (on any thread).
class RecordingAnalyticsSink : public IAnalyticsSink {
 public:
  struct Event {
    std::string name;
    std::vector<AppEventParameter> parameters;
    const AppEventParameter* Find(const std::string& parameter) const {
      for (const AppEventParameter& p : parameters) {
        if (p.name == parameter) return &p;
      }
      return nullptr;
    }
  };

  bool holdDependencyCheck = false;
  DependencyStatus answer = DependencyStatus::Available;
  DependencyContinuation pendingCheck;
  std::string userId;
  std::vector<Event> events;

  void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override {
    if (holdDependencyCheck) {
      pendingCheck = std::move(continuation);
    } else {
      continuation(answer);
    }
  }
  void SetUserId(const std::string& id) override { userId = id; }
  void LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
  }
};

// Hands events to `sink` and lets the analytics starter run its start (two frames: the start,
// then the service's own login event on the main thread), then forgets that login event.
inline void StartAnalytics(engine::Runtime& rt, const std::shared_ptr<RecordingAnalyticsSink>& sink) {
  AppEventManager::Instance().SetSink(sink);
  FirebaseHandler::Instance();
  rt.Step();
  rt.Step();
  sink->events.clear();
}

}  // namespace game::test
