#include "engine/core/log.h"
int main() {
  engine::Log::Info("Scrivlet");
  return 0;
}
