# The game's source folders, built into the game library, each with its level:
# a folder may include the engine and the folders of a lower level only
# (CheckIncludes.cmake enforces it on every build).
#
#   core services    core (screen adaptation, settings, texts, sounds, game
#                    state), then platform (the host's services, the
#                    grown-ups' gate in front of them, the ad overlay)
#   kit              ui (step screen base, dialog, views), brush (painting
#                    and eating)
#   screens          decoration, then share (which shows the decorated
#                    cupcake), then screens (whose grown-ups' corner exports
#                    the favorites)
#   flow             the application object and the round's table of screens
#   autoplay         the scripted round and the monkey that play it
# flavors/FlavorList.h, generated from assets/flavors.txt, lies below every folder.
set(game_level_flavors -1)
set(game_level_core 0)
set(game_level_platform 1)
set(game_level_ui 2)
set(game_level_brush 2)
set(game_level_decoration 3)
set(game_level_share 4)
set(game_level_screens 5)
set(game_level_flow 6)
set(game_level_autoplay 7)
set(GAME_FOLDERS core platform ui brush decoration share screens flow autoplay)

# The hosts sit on top of the game: the desktop host, then the browser's.
set(game_level_host 8)
set(game_level_web 9)
set(HOST_FOLDERS host web)

# The engine's examples stand on the engine alone: below every game folder.
set(game_level_examples -2)
set(EXAMPLE_FOLDERS examples)
