/*
 * Counts holders of a lifeline block: the tracked object takes one reference at construction, and
 * handles add theirs.
 */
#include "platform/core/ref.h"

namespace bl {

Tracked::Tracked() : lifeline_(new Lifeline{this, 1}) {}

Tracked::~Tracked() {
  lifeline_->target = nullptr;
  releaseLifeline(lifeline_);
}

void retainLifeline(Lifeline* line) {
  if (line) ++line->refs;
}

void releaseLifeline(Lifeline* line) {
  if (line && --line->refs == 0) delete line;
}

}  // namespace bl
