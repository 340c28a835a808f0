% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Memory from outside: a mistyped size is refused at once without taking
## memory, and calls with complex-typed arrays leave the session's size flat.
function test_memory ()
  ## Sizes that disagree with the arrays: the dimension message, at once.
  calls = {{"f07adf", 3, {[1; 2; 3], 2147483647, 3, 1}};
           {"f02aaf", 2, {1, 1e9, 1, 0}};
           {"f02agf", 6, {1, 1, 1, 1, 2e9, 0}}};
  for c = 1:numel (calls)
    [name, nout, args] = calls{c}{:};
    r0 = rss_kb ();
    tic;
    check_error (@() orvenf (name, args{:}), nout, "RHS argument (a) has incorrect dimension");
    assert (toc < 1, sprintf ("%s took %.1f s to refuse", name, toc));
    assert (rss_kb () - r0 < 10000, sprintf ("%s grew the session", name));
  endfor

  ## A complex array with a zero imaginary part, many times over.
  a = complex ([2 1; 1 2], 0);
  for k = 1:2000
    [e, f] = orvenf ("f02aaf", a, 2, 2, 0);
  endfor
  r0 = rss_kb ();
  for k = 1:50000
    [e, f] = orvenf ("f02aaf", a, 2, 2, 0);
  endfor
  grown = rss_kb () - r0;
  assert (grown < 1000, sprintf ("50000 calls grew the session by %d kB", grown));
  assert (e, [1; 3], 4 * eps);
endfunction

function r = rss_kb ()
  t = regexp (fileread ("/proc/self/status"), 'VmRSS:\s*(\d+)', "tokens");
  r = str2double (t{1}{1});
endfunction
