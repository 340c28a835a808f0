% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Every routine the module answers to has its page beside the module: a
## function of its own name that forwards to orvenf unchanged, a help text
## in the common form whose call form agrees with the module's argument and
## result counts and describes every argument and result, a line of its own
## in the index of 'help orvenf', a demo that runs and at least two test
## blocks that pass.  Routines still to come are marked so in the index.
function test_pages ()
  root = fullfile (fileparts (mfilename ("fullpath")), "..", "..");
  index = get_help_text ("orvenf");
  names = routine_names (root, index);
  present = {};
  for k = 1:numel (names)
    name = names{k};
    line = regexp (index, ['^\s*' name '\s+(.*)$'], "tokens", "once", "lineanchors", "dotexceptnewline");
    if (! available (name))
      ## A name from the sources that is not a routine of the module, or a
      ## routine still to come.
      assert (isempty (line) || ! isempty (strfind (line{1}, "(to come)")), ...
              "%s is not in the module, but its index line does not say \"(to come)\"", name);
      continue;
    endif
    assert (! isempty (line), "%s has no line in the index of 'help orvenf'", name);
    to_come = ! isempty (strfind (line{1}, "(to come)"));
    assert (! to_come, "%s is in the module, but its index line still says \"(to come)\"", name);
    check_page (name);
    present{end + 1} = name;
  endfor
  assert (numel (present) >= 8, "only %d routines found in the module", numel (present));
  printf ("pages checked: %s\n", strjoin (present, " "));
endfunction

## The routine names: those in the index and every word of the gateway
## sources (the name table among them) that has the form of one.
function names = routine_names (root, index)
  names = regexp (index, '^\s*(f\d\d[a-z]{2}f)\s', "tokens", "lineanchors");
  names = [names{:}];
  dir_gw = fullfile (root, "src", "module", "gateways");
  files = dir (fullfile (dir_gw, "*.*pp"));
  assert (! isempty (files), "no gateway sources in %s", dir_gw);
  for f = {files.name}
    text = fileread (fullfile (dir_gw, f{1}));
    found = regexp (text, '\<(f\d\d[a-z]{2}f)\>', "tokens");
    names = [names, found{:}];
  endfor
  names = unique (names);
endfunction

function ok = available (name)
  ok = isempty (strfind (call_error (@() orvenf (name)), "Routine not found."));
endfunction

## The message of the error that f ends with, called for no result.
function msg = call_error (f)
  msg = "";
  try
    evalc ("f ();");
  catch err
    msg = err.message;
  end_try_catch
endfunction

function check_page (name)
  file = fullfile (fileparts (which ("orvenf")), [name ".m"]);
  assert (exist (file, "file") == 2, "%s: no page %s beside the module", name, file);
  assert (strcmp (which (name), file), "%s: '%s' is found instead of the page", name, which (name));
  [text, format] = get_help_text (name);
  assert (strcmp (format, "plain text"), "%s: the help text is %s, not plain text", name, format);

  ## The sections, in order.
  heads = {"Call", "Arguments", "Results", "Error codes", "Failure modes", "Method", "See also"};
  at = zeros (size (heads));
  for h = 1:numel (heads)
    s = regexp (text, ['^\s?' heads{h} '\>'], "start", "once", "lineanchors");
    assert (! isempty (s), "%s: the help text has no section \"%s\"", name, heads{h});
    at(h) = s;
  endfor
  assert (issorted (at), "%s: the sections are not in the order %s", name, strjoin (heads, ", "));
  section = @(h) text(at(h):at(h + 1) - 1);

  ## The call forms: the page's own and orvenf's, with the same names.
  call = regexprep (section (1), '\.\.\.\s*\n', " ");
  form = regexp (call, ['\[([^\]]*)\]\s*=\s*' name '\s*\(([^)]*)\)'], "tokens", "once");
  assert (! isempty (form), "%s: no call form [results] = %s (arguments)", name, name);
  results = strtrim (strsplit (form{1}, ","));
  args = strtrim (strsplit (form{2}, ","));
  primary = sprintf ("[%s]=orvenf('%s',%s)", strjoin (results, ","), name, strjoin (args, ","));
  assert (! isempty (strfind (regexprep (call, '\s', ""), primary)), ...
          "%s: the call form through orvenf differs from %s", name, primary);

  ## The counts agree with the module.
  want = sprintf ("%s requires %d RHS arguments", name, numel (args));
  msg = call_error (@() orvenf (name));
  assert (! isempty (strfind (msg, want)), "%s: the page has %d arguments, the module says [%s]", ...
          name, numel (args), strtrim (msg));
  dummy = num2cell (ones (1, numel (args)));
  want = sprintf ("%s requires %d LHS arguments", name, numel (results));
  msg = call_error (@() orvenf (name, dummy{:}));
  assert (! isempty (strfind (msg, want)), "%s: the page has %d results, the module says [%s]", ...
          name, numel (results), strtrim (msg));

  ## Every argument and result has its entry.
  for a = args
    assert (! isempty (regexp (section (2), ['^\s+' a{1} '\s'], "once", "lineanchors")), ...
            "%s: argument %s is not described", name, a{1});
  endfor
  for r = results
    assert (! isempty (regexp (section (3), ['^\s+' r{1} '\s'], "once", "lineanchors")), ...
            "%s: result %s is not described", name, r{1});
  endfor
  assert (! isempty (strfind (section (4), results{end})), ...
          "%s: the error codes do not name %s", name, results{end});

  ## The page forwards to orvenf unchanged: the same errors for a wrong
  ## argument count and a wrong result count.
  page = str2func (name);
  assert (strcmp (call_error (@() page ()), call_error (@() orvenf (name))), ...
          "%s: the page does not forward its arguments to orvenf", name);
  assert (strcmp (call_error (@() page (dummy{:})), call_error (@() orvenf (name, dummy{:}))), ...
          "%s: the page does not forward its result count to orvenf", name);

  ## The demos run without error.
  [code, idx] = test (name, "grabdemo");
  assert (numel (idx) >= 2, "%s: the page has no demo", name);
  for d = 1:numel (idx) - 1
    try
      run_demo (code(idx(d):idx(d + 1) - 1));
    catch err
      error ("%s: demo %d fails: %s", name, d, err.message);
    end_try_catch
  endfor

  ## At least two test blocks (the main path and a failure), all passing.
  [n, nmax, out] = page_tests (name);
  assert (nmax >= 2, "%s: the page has %d test blocks, fewer than two", name, nmax);
  assert (n == nmax, "%s: %d of %d test blocks fail:\n%s", name, nmax - n, nmax, out);
endfunction

## Runs the code of a demo in a workspace of its own, output captured.
function run_demo (code__)
  evalc (code__);
endfunction
