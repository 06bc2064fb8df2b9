void Form_SET::apply() {
  const int mode = model_.displayMode();  // a read through the accessor is fine
  model_.setHomeEntry(u"model_.homeEntry = x"_s);
  model_.bars.fileSizeBarMB = mode;
  model().sel.videoFolder.clear();
}
