/*
 * Collects what the engine's systems recorded during a run into one JSON object, and writes such
 * an object to a file or to standard output. buildReport looks up each optional system and copes
 * with its absence: lists and tables then stay empty, while the quality tier and the state hash
 * are left out. It should run once the frames are done and before the engine goes away, as it
 * reads live state.
 */
#include "platform/app/report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/ads/ad_services.h"
#include "platform/app/scene_log.h"
#include "platform/app/state_hash.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/device/address_opener.h"
#include "platform/device/clipboard.h"
#include "platform/device/device_facts.h"
#include "platform/device/toasts.h"
#include "platform/render/render_world.h"
#include "platform/storage/store_system.h"

namespace bl {

using Json = nlohmann::json;

namespace {

// What the ad networks, analytics, toasts and clipboard did in the run, in order.
void addAdsToReport(Engine& engine, Json& report) {
  // Created as arrays up front, since a plain Json starts as null: a missing system then gives []
  // in the report.
  Json adEvents = Json::array();
  Json analytics = Json::array();
  if (ads::AdServices* services = ads::AdServices::find(engine)) {
    if (ads::AdSimulation* sim = services->simulation()) {
      for (const ads::AdEventRecord& e : sim->events()) {
        Json entry = {{"t", e.time}, {"sdk", e.format}, {"event", e.event}};
        if (!e.unit.empty()) entry["unit"] = e.unit;
        if (!e.detail.empty()) entry["detail"] = e.detail;
        adEvents.push_back(entry);
      }
    }
    // The flush goes before the reading of loggedEvents, so that whatever it settles is in the
    // list. This happens even without a simulation, when adEvents stays empty.
    services->analytics().flush();
    for (const std::string& name : services->analytics().loggedEvents()) analytics.push_back(name);
  }
  report["adEvents"] = adEvents;
  report["analyticsEvents"] = analytics;
  Json toasts = Json::array();
  if (ToastSystem* t = ToastSystem::find(engine)) {
    for (const ToastSystem::Shown& shown : t->history()) {
      toasts.push_back({{"t", shown.time}, {"text", shown.text}});
    }
  }
  report["toasts"] = toasts;
  Json copies = Json::array();
  if (ClipboardSystem* c = ClipboardSystem::find(engine)) {
    for (const std::string& text : c->copies()) copies.push_back(text);
  }
  report["clipboard"] = copies;
  Json addresses = Json::array();
  if (AddressOpener* opener = AddressOpener::find(engine)) {
    for (const std::string& address : opener->opened()) addresses.push_back(address);
  }
  report["addressesOpened"] = addresses;
}

}  // namespace

Json buildReport(Engine& engine, const RunFigures& figures, const Json& samples) {
  Json report;
  report["frames"] = figures.frames;
  report["gameTime"] = engine.time().timePrecise();
  report["runTime"] = figures.runSeconds;
  report["wallTime"] = figures.wallSeconds;
  report["timeScale"] = engine.time().timeScale();
  AudioSystem* audio = engine.system<AudioSystem>();
  report["audioPaused"] = audio && audio->paused();
  // Written only for a run that a signal ended; a reader has to treat the missing key as a normal
  // end.
  if (figures.stopSignal) report["stoppedBySignal"] = figures.stopSignal;
  report["scene"] = engine.scenes().activeSceneName();
  Json loads = Json::array();
  if (SceneLog* log = SceneLog::find(engine)) {
    for (const SceneLog::Entry& e : log->entries()) loads.push_back({{"t", e.time}, {"scene", e.scene}});
  }
  report["scenesLoaded"] = loads;
  Json persistent = Json::array();
  const std::vector<Object*>& inScene = engine.sceneRoots();
  for (Object* root : engine.roots()) {
    // Names the roots the engine holds outside the current scene: with roots A, B, C and scene
    // roots A, C, only B is listed.
    if (std::find(inScene.begin(), inScene.end(), root) == inScene.end()) persistent.push_back(root->name());
  }
  report["persistentObjects"] = persistent;
  if (RenderWorld* world = RenderWorld::find(engine)) report["qualityTier"] = world->qualityTierName();
  DeviceFacts device = deviceFacts(engine);
  report["device"] = {{"totalMemoryMb", device.totalMemoryMb},
                      {"availableMemoryMb", device.availableMemoryMb}};
  Json warnings = Json::array();
  Json errors = Json::array();
  for (const LogEntry& e : engine.log().entries()) {
    // Entries of other levels are left out, and both lists keep the order of the log.
    if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  }
  report["warnings"] = warnings;
  report["errors"] = errors;
  report["samples"] = samples;
  Json saved = Json::object();
  Json overridden = Json::object();
  // Without a store both keys are still written, as empty objects. The run's overrides are kept
  // apart from the saved values, so a reader can tell which came from where.
  if (KeyValueStore* store = savedProgress(engine)) {
    for (const auto& [key, value] : store->values()) saved[key] = value;
    for (const auto& [key, value] : store->runOverrides()) overridden[key] = value;
  }
  report["savedKeys"] = saved;
  report["runOverrides"] = overridden;
  addAdsToReport(engine, report);
  // The parts tell which contributor diverged when two runs' hashes differ.
  if (const StateHashContributors* contributors = StateHashContributors::find(engine)) {
    Json parts = Json::object();
    for (const StateHashContributors::Part& part : contributors->parts(engine))
      parts[part.name] = hashText(part.hash);
    // Both hash keys are missing, not empty, when no contributors are found, so a comparison of
    // two runs must check for them first.
    report["stateHash"] = hashText(contributors->hash(engine));
    report["stateHashParts"] = parts;
  }
  return report;
}

bool writeReport(const Json& report, const std::string& target, std::string& error) {
  std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (target == "-") {
    // Unbuffered write so that a closed or full standard output shows as an error here.
    std::cout.flush();
    size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
    // fwrite may only have filled the buffer, so the fflush result is needed to know that the text
    // got out.
    if (written != text.size() || std::fflush(stdout) != 0) {
      error = "cannot write the report to standard output";
      // The error flag of stdout stays set until cleared and would make later output look failed
      // too.
      std::clearerr(stdout);
      return false;
    }
    return true;
  }
  // An earlier report at the same path is replaced, and binary mode keeps the line ends the same
  // on every platform.
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  // Flushed explicitly because the stream buffers: an error that came up only in the destructor
  // would go unnoticed.
  if (!out || !(out << text) || !out.flush()) {
    error = "cannot write the report to " + target;
    return false;
  }
  return true;
}

}  // namespace bl
