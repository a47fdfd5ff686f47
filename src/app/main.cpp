// Entry point of the game: the command line, engine start-up and the first scene.
#include "engine/core/Engine.h"
int main() { engine::Engine e; e.Step(1.0 / 60); return 0; }
