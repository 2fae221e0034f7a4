# tests of the authoring tools
