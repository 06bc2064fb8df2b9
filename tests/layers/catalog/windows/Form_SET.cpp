void Form_SET::apply() {
  const int mode = model_.displayMode();  // a read through the accessor is fine
  model_.setHomeEntry(u"model_.homeEntry = x"_s);
  model_.bars.fileSizeBarMB = mode;
  model().sel.videoFolder.clear();
}

void Form_SET::Menu_Click(const QString& caption) {
  if (caption == u"キャンセル"_s) return;           // a caption compared
  if (Cmd_OK->text() != u"OK"_s) return;             // state read back from a caption
  const bool blue = Opt[1]->styleSheet().contains(u"#0000ff"_s);  // and from a style
  // caption == u"in a comment" is not read
}

void Form_SET::Tex_KeyPress(QKeyEvent* event) {
  if (event->text() != u" ") return;                   // a key's text is input
  if (Tex_NAME->text() != registered_) save();         // so is what the user typed
  const QString s = u"caption == x"_s;                 // a string is not read
}
