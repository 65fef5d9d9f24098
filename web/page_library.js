// What SDL's browser sound calls from emscripten's own library and nothing else pulls in; linked by naming
// `hunt_page_library` (see web/web.cmake).
mergeInto(LibraryManager.library, {
  hunt_page_library__deps: ["$autoResumeAudioContext", "$dynCall"],
  hunt_page_library: function () {},
});
