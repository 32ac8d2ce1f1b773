// The accessible layer's drawing in the page (linked into the game's script): it turns the game's
// description of the screen (src/platform/web/accessible_layer.cpp) into DOM a screen reader reads,
// and sends the layer's presses back to the game. It redraws only a part whose description changed.
(function() {
  "use strict";
  var root = document.getElementById("layer");
  if (!root) return;
  var parts = {
    controls: root.querySelector("#layer-controls"),
    board: root.querySelector("#layer-board"),
    dialog: root.querySelector("#layer-dialog"),
    live: root.querySelector("#layer-live"),
  };
  var last = { controls: "", board: "", dialog: "" };
  var byId = {};

  function press(id) { if (Module._pawlinko_layer_press) Module._pawlinko_layer_press(id); }

  function button(entry) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = entry.name;
    b.dataset.id = entry.id;
    if (entry.pressed !== undefined) b.setAttribute("aria-pressed", entry.pressed ? "true" : "false");
    b.addEventListener("click", function() { press(entry.id); });
    byId[entry.id] = b;
    return b;
  }

  function drawControls(controls) {
    parts.controls.replaceChildren.apply(parts.controls, controls.map(button));
  }

  function drawDialog(dialog) {
    if (!dialog) { parts.dialog.hidden = true; parts.dialog.replaceChildren(); return; }
    var title = document.createElement("h2");
    title.id = "layer-dialog-title";
    title.textContent = dialog.title;
    var message = document.createElement("p");
    message.id = "layer-dialog-message";
    message.textContent = dialog.message;
    parts.dialog.replaceChildren.apply(parts.dialog, [title, message].concat(dialog.buttons.map(button)));
    parts.dialog.hidden = false;
  }

  function drawBoard(board) {
    if (!board) { parts.board.hidden = true; parts.board.replaceChildren(); return; }
    parts.board.setAttribute("aria-rowcount", board.rows);
    parts.board.setAttribute("aria-colcount", board.columns);
    var rows = [];
    for (var r = 0; r < board.rows; ++r) {
      var row = document.createElement("div");
      row.setAttribute("role", "row");
      row.setAttribute("aria-rowindex", r + 1);
      for (var c = 0; c < board.columns; ++c) {
        var entry = board.cells[r * board.columns + c];
        var cell = document.createElement("div");
        cell.setAttribute("role", "gridcell");
        cell.setAttribute("aria-colindex", c + 1);
        cell.tabIndex = -1;
        cell.textContent = entry ? entry.name + ", row " + (r + 1) + ", column " + (c + 1) : "empty";
        if (entry) {
          cell.dataset.id = entry.id;
          (function(id) { cell.addEventListener("click", function() { press(id); }); })(entry.id);
          byId[entry.id] = cell;
        }
        row.appendChild(cell);
      }
      rows.push(row);
    }
    parts.board.replaceChildren.apply(parts.board, rows);
    parts.board.hidden = false;
  }

  // Only what changed is drawn again: a board whose tiles stay put is left alone while a page's badge
  // changes, so a screen reader keeps its place in it.
  function update(text) {
    var d = JSON.parse(text);
    var next = {
      controls: JSON.stringify(d.controls),
      board: JSON.stringify(d.board || null),
      dialog: JSON.stringify(d.dialog || null),
    };
    if (next.controls !== last.controls) drawControls(d.controls);
    if (next.dialog !== last.dialog) drawDialog(d.dialog);
    if (next.board !== last.board) drawBoard(d.board);
    // The numbers stand for the objects of this description only.
    var kept = {};
    root.querySelectorAll("[data-id]").forEach(function(e) { kept[e.dataset.id] = e; });
    byId = kept;
    last = next;
    // The layer follows the game's focus while the keys drive it, unless the player is elsewhere (the
    // address bar, another frame): the focus is moved only from inside the layer or the page itself.
    var active = document.activeElement;
    var ours = !active || active === document.body || active === Module.canvas || root.contains(active);
    var target = d.focus >= 0 ? byId[d.focus] : null;
    if (d.ring && target && ours && active !== target) target.focus({ preventScroll: true });
  }

  // A polite announcement; the same words twice in a row are said again.
  function say(line) {
    parts.live.textContent = "";
    window.setTimeout(function() { parts.live.textContent = line; }, 30);
  }

  // The game hears Tab, the arrows, Enter and Space itself (through SDL's key events on the window): the
  // browser must not also move its focus, nor click the focused button a second time.
  var gameKeys = { Tab: 1, ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, Enter: 1, " ": 1 };
  function held(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (gameKeys[e.key]) e.preventDefault();
  }
  window.addEventListener("keydown", held, true);
  window.addEventListener("keyup", function(e) { if (e.key === " " || e.key === "Enter") held(e); }, true);

  // A screen reader moving the focus inside the layer moves the game's focus with it.
  root.addEventListener("focusin", function(e) {
    var id = e.target && e.target.dataset ? e.target.dataset.id : undefined;
    if (id !== undefined && Module._pawlinko_layer_focus) Module._pawlinko_layer_focus(+id);
  });

  Module.accessibleLayer = { update: update, say: say };
})();
