#include "game/game_setup.h"

int main(int argc, char** argv) { return bl::runApp(argc, argv, busline::gameHooks()); }
