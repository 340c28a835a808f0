% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Sizes typed by mistake in a session whose address space is limited
## (ulimit -v): each call is refused at once, before any memory is taken,
## with a message that names the argument asking for too much, and the
## session goes on; a work length beyond what the routine uses takes no
## memory at all.  The calls run in a child octave-cli, so that the limit
## is the child's alone.
function test_size_limits ()
  module = fileparts (which ("orvenf"));
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  ## What this session maps, and 1.5 GB more for the child.
  t = regexp (fileread ("/proc/self/status"), 'VmSize:\s*(\d+)', "tokens");
  limit_kb = str2double (t{1}{1}) + 1.5 * 2^20;

  child = [tempname() ".m"];
  fid = fopen (child, "w");
  fputs (fid, child_script ());
  fclose (fid);
  unwind_protect
    cmd = sprintf ("ulimit -v %d && '%s' --no-gui --norc --no-history --quiet --path '%s' --eval \"source('%s')\" 2>&1", ...
                   round (limit_kb), octave, module, child);
    [status, out] = system (cmd);
  unwind_protect_cleanup
    delete (child);
  end_unwind_protect
  printf ("%s", out);
  assert (status, 0, sprintf ("the child session failed (status %d)", status));
  assert (! isempty (strfind (out, "child done")), "the child session did not finish");
  assert (isempty (strfind (out, "FAIL")), "a call under the limit went wrong");
endfunction

function s = child_script ()
  s = strjoin ({
    'A = [3 1 0; 1 2 1; 1 4 1; 0 2 2; 0 1 5; 1 1 3]; b = (1:6)'';'
    'cases = {{7, "lwork", {"f04jgf", A, 6, b, 1e-10, 3, 2^31-1, 6, 1}}'
    '         {7, "lwork", {"f04jgf", A, 6, b, 1e-10, 3, 2^28, 6, 1}}'
    '         {3, "n", {"f01qcf", A, 6, 6, 2^31-1, 1}}'
    '         {3, "iv", {"f02abf", [2 1 0; 1 2 1; 0 1 2], 3, 1e8, 3, 1}}};'
    'for c = 1:numel (cases)'
    '  [nout, name, args] = cases{c}{:};'
    '  want = sprintf ("RHS argument (%s) asks for more memory than is free", name);'
    '  out = cell (1, nout);'
    '  tic;'
    '  try'
    '    [out{:}] = orvenf (args{:});'
    '    printf ("FAIL %s %s: no error\n", args{1}, name);'
    '  catch err'
    '    if (isempty (strfind (err.message, want)) || ! isempty (strfind (err.message, "internal")))'
    '      printf ("FAIL %s %s: [%s]\n", args{1}, name, err.message);'
    '    endif'
    '  end_try_catch'
    '  if (toc > 2)'
    '    printf ("FAIL %s %s: %.1f s to refuse\n", args{1}, name, toc);'
    '  endif'
    'endfor'
    '## Lengths beyond what the routine uses: no memory taken for them.'
    '[q, x, sv, s, r, w, ifail] = orvenf ("f04jgf", A, 6, b, 1e-10, 3, 1e6, 6, 1);'
    'if (ifail != 0 || numel (w) != 1e6 || any (w(13:end)) || norm (x(1:3) - A \ b) > 1e-10)'
    '  printf ("FAIL f04jgf lwork 1e6\n");'
    'endif'
    'dot = @(f, n, z, w) deal (z'' * w, f);'
    'image = @(f, n, z) deal (f, (8:-1:1)'' .* z);'
    'monit = @(varargin) [];'
    '[m, x, e, noits, ifail] = orvenf ("f02fjf", 2, dot, image, monit, 0, rand (8, 4), 8, 1, 1, 1e-10, 200, 8, 4, 2^31-1, 1);'
    'if (ifail != 0 || abs (e(1) - 8) > 1e-8 || abs (e(2) - 7) > 1e-8)'
    '  printf ("FAIL f02fjf lwork 2^31-1\n");'
    'endif'
    '## The session goes on.'
    '[e, ifail] = orvenf ("f02aaf", [2 1; 1 2], 2, 2, 1);'
    'if (ifail != 0 || norm (e - [1; 3]) > 1e-14)'
    '  printf ("FAIL f02aaf after the refusals\n");'
    'endif'
    'printf ("child done\n");'
  }, "\n");
endfunction
