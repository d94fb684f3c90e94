#pragma once

// Registers "TestScene" and "OtherScene", the small scenes the automation scripts drive:
//   tapButton (label buttonLabel) counts taps into countLabel and logs "tapped N";
//   coveredButton lies under the full-screen image blocker;
//   lateLabel appears (text "here") 1 s after the scene starts;
//   mover slides linearly to x 300 in 1 s; frameLabel and clockLabel show the frame
//   count and the wall clock's Unix seconds each frame; greeting shows the stored
//   "greeting"; saveButton stores the tap count under "taps"; adsLabel shows whether a
//   rewarded video is available; randomLabel a random number drawn at load;
//   a pause schedules one reminder and a resume cancels them all;
//   the persistent AudioController holds music (looping, playing) and sfx (volume 0.5).
void RegisterAutomationTestScenes();
