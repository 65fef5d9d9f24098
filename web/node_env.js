// Under node, the program sees node's environment (GoogleTest's shards, HUNT_LOG, TMPDIR), as a native one
// sees its own.
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  if (typeof process !== "undefined" && process.env) Object.assign(ENV, process.env);
}]);
