% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## ncalls = compare_modules (module, reference, run)
## Calls the function handle RUN (tests, a demo: anything that calls orvenf)
## with every orvenf call made twice, by MODULE and by REFERENCE, two builds
## of orvenf.mex from the same sources: the reference first, its output
## swallowed, then the module under test, whose results and errors go back
## to the caller.  Fails unless every pair of calls gave the same results
## bit for bit (a NaN may differ in its sign and payload), or the same
## error; returns the number of calls compared.
##
## The two builds are loaded under names of their own (orvenf_built,
## orvenf_reference) from a temporary folder, put in front of the path
## together with an orvenf.m that makes the two calls; Octave's prefix
## "orvenf_built: " of an error is turned back into "orvenf: ".
function ncalls = compare_modules (module, reference, run)
  global orvenf_compared;
  orvenf_compared = struct ("calls", 0, "mismatches", {{}}, "arguments", {{}});
  folder = tempname ();
  mkdir (folder);
  copyfile (module, fullfile (folder, "orvenf_built.mex"));
  copyfile (reference, fullfile (folder, "orvenf_reference.mex"));
  write_wrapper (fullfile (folder, "orvenf.m"));
  addpath (folder);
  cleanup = onCleanup (@() remove_folder (folder));
  assert (strcmp (which ("orvenf"), fullfile (folder, "orvenf.m")), ...
          "orvenf is not the comparing wrapper but %s", which ("orvenf"));

  run ();

  ncalls = orvenf_compared.calls;
  mismatches = orvenf_compared.mismatches;
  if (! isempty (mismatches))
    error ("%d of %d calls differ between %s and %s:\n%s", numel (mismatches), ncalls, ...
           module, reference, strjoin (mismatches(1:min (end, 10)), "\n"));
  endif
endfunction

function remove_folder (folder)
  rmpath (folder);
  clear orvenf orvenf_built orvenf_reference;
  confirm = confirm_recursive_rmdir (false);
  rmdir (folder, "s");
  confirm_recursive_rmdir (confirm);
endfunction

function write_wrapper (file)
  fid = fopen (file, "w");
  fputs (fid, strjoin ({
    "function varargout = orvenf (varargin)"
    "  global orvenf_compared;"
    "  nout = nargout;"
    "  reference = cell (1, nout);"
    "  reference_error = '';"
    "  try"
    "    evalc ('[reference{1:nout}] = orvenf_reference (varargin{:});');"
    "  catch err"
    "    reference_error = regexprep (err.message, '^orvenf_reference: ', '');"
    "  end_try_catch"
    "  results = cell (1, nout);"
    "  built_error = [];"
    "  try"
    "    [results{1:nout}] = orvenf_built (varargin{:});"
    "  catch built_error"
    "  end_try_catch"
    "  orvenf_compared.calls += 1;"
    "  name = '?';"
    "  if (nargin > 0 && ischar (varargin{1}))"
    "    name = varargin{1};"
    "  endif"
    "  if (! isempty (built_error))"
    "    message = regexprep (built_error.message, '^orvenf_built: ', '');"
    "    if (! strcmp (message, reference_error))"
    "      orvenf_compared.mismatches{end + 1} = sprintf ('%s: error \"%s\", reference \"%s\"', name, message, reference_error);"
    "    endif"
    "    error (struct ('message', ['orvenf: ' message], 'identifier', built_error.identifier, 'stack', built_error.stack));"
    "  endif"
    "  if (! isempty (reference_error))"
    "    orvenf_compared.mismatches{end + 1} = sprintf ('%s: results, reference error \"%s\"', name, reference_error);"
    "  else"
    "    for k = 1:nout"
    "      if (! same_bits (results{k}, reference{k}))"
    "        orvenf_compared.mismatches{end + 1} = sprintf ('%s: result %d differs%s', name, k, where (results{k}, reference{k}));"
    "        orvenf_compared.arguments{end + 1} = varargin;"
    "      endif"
    "    endfor"
    "  endif"
    "  varargout = results;"
    "endfunction"
    ""
    "function text = where (a, b)"
    "  text = '';"
    "  if (isa (a, 'double') && isa (b, 'double') && isequal (size (a), size (b)))"
    "    d = find (! same_parts (real (a), real (b)) | ! same_parts (imag (a), imag (b)));"
    "    text = sprintf (' in %d of %d elements, first at %d: %.17g, reference %.17g', numel (d), numel (a), d(1), a(d(1)), b(d(1)));"
    "  endif"
    "endfunction"
    ""
    "function same = same_bits (a, b)"
    "  same = strcmp (class (a), class (b)) && isequal (size (a), size (b)) && iscomplex (a) == iscomplex (b);"
    "  if (same && isa (a, 'double'))"
    "    same = all (same_parts (real (a), real (b))) && all (same_parts (imag (a), imag (b)));"
    "  elseif (same)"
    "    same = isequaln (a, b);"
    "  endif"
    "endfunction"
    ""
    "## Element by element: the same bits, or NaN in both (the sign and payload"
    "## of a NaN depend on the order of the operands where two NaNs meet, which"
    "## the compiler is free to choose)."
    "function same = same_parts (a, b)"
    "  same = typecast (a(:), 'uint64') == typecast (b(:), 'uint64') | (isnan (a(:)) & isnan (b(:)));"
    "endfunction"
    ""}, "\n"));
  fclose (fid);
endfunction
