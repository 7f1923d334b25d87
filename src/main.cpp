/*
 * Program entry: runs the app with the game's hooks, wrapped by withDevScenes.
 */
#include "devscenes/devscene_types.h"
#include "game/game_setup.h"

int main(int argc, char** argv) { return bl::runApp(argc, argv, devscenes::withDevScenes(busline::gameHooks())); }
