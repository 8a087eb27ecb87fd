-- Neovim, configured by the README's snippet alone, edits program.src through
-- talint-lsp as a user would: the diagnostics, going to definitions, the
-- references and a rename, each checked against places worked out by hand.
-- A place is a line and a column as talint counts them (a column is 1 plus
-- the byte offset in its line); a range ends just past its last character.
-- Lines 14 and 15 have an "é" (two bytes, one UTF-16 unit) before the names
-- checked there, so a position sent in the wrong encoding lands elsewhere.

local TIMEOUT_MS = 20000
local failed = 0

local function say(text) io.stdout:write(text .. '\n') end

local function shown(value) return vim.inspect(value, { newline = ' ', indent = '' }) end

local function check(what, got, want)
  if vim.deep_equal(got, want) then
    say('ok - ' .. what)
  else
    failed = failed + 1
    say('FAIL - ' .. what .. '\n  got:  ' .. shown(got) .. '\n  want: ' .. shown(want))
  end
end

-- Waits for an answer to show; what it shows is checked after.
local function wait(condition) vim.wait(TIMEOUT_MS, condition, 20) end

local function need(what, condition)
  if not vim.wait(TIMEOUT_MS, condition, 20) then error('timed out waiting for ' .. what, 0) end
end

-- The client attached to the buffer, in the API of either Neovim 0.7 or later.
local function client_of(buf)
  local clients = vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = buf })
    or vim.tbl_values(vim.lsp.buf_get_clients(buf))
  return clients[1]
end

-- Every publishDiagnostics as the server sent it, before Neovim converts it.
local published = {}
local publish = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  table.insert(published, result)
  return publish(err, result, ctx, config)
end

-- The buffer's diagnostics as places, sorted by place and rule.
local function diagnostics(buf)
  local places = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    local notes = {}
    for _, info in ipairs((d.user_data and d.user_data.lsp or {}).relatedInformation or {}) do
      table.insert(notes, info.message)
    end
    table.insert(places, {
      d.code, vim.diagnostic.severity[d.severity], d.lnum + 1, d.col + 1, d.end_lnum + 1,
      d.end_col + 1, d.message, d.source, notes,
    })
  end
  table.sort(places, function(a, b)
    if a[3] ~= b[3] then return a[3] < b[3] end
    if a[4] ~= b[4] then return a[4] < b[4] end
    return a[1] < b[1]
  end)
  return places
end

local function raw_diagnostic(code)
  for _, d in ipairs(published[#published].diagnostics) do
    if d.code == code then return d end
  end
end

local function put_cursor(buf, line, column)
  vim.api.nvim_win_set_buf(0, buf)
  vim.api.nvim_win_set_cursor(0, { line, column - 1 })
end

-- Waits for a request made at a line and column to move the cursor.
local function jump(buf, line, column, request)
  put_cursor(buf, line, column)
  request()
  wait(function()
    local at = vim.api.nvim_win_get_cursor(0)
    return at[1] ~= line or at[2] ~= column - 1
  end)
  local at = vim.api.nvim_win_get_cursor(0)
  return { at[1], at[2] + 1 }
end

local function session()
  vim.cmd('edit program.src')
  local buf = vim.api.nvim_get_current_buf()
  check('the README setup gives .src files the talon file type', vim.bo[buf].filetype, 'talon')
  need('the first diagnostics', function() return #published > 0 end)
  local client = client_of(buf)
  check('talint-lsp is attached', client and client.name, 'talint')
  local encoding = client.offset_encoding
  check('server and client agree on the position encoding',
    client.server_capabilities.positionEncoding or 'utf-16', encoding)

  -- Code, severity, start line and column, end line and column, message
  -- (with the main hint, which some clients show nowhere else), source, notes.
  local unused = 'Local variable never used. '
  check('the diagnostics, each at its fault', diagnostics(buf), {
    { 'redeclared', 'ERROR', 3, 19, 3, 24, 'Variable redeclaration. (steps)\nfirst declared here',
      'talint',
      { 'first declared here' } },
    { 'unused-global', 'WARN', 3, 19, 3, 24, 'Global variable never used. (steps)', 'talint', {} },
    { 'unused-parameter', 'WARN', 4, 30, 4, 36, 'Parameter never used. (unused)', 'talint', {} },
    { 'unused-local', 'WARN', 4, 48, 4, 53, unused .. '(spare)', 'talint', {} },
    { 'unused-function', 'WARN', 9, 10, 9, 16, 'Function never used. (report)', 'talint', {} },
    { 'undefined', 'ERROR', 15, 19, 15, 24, "Undefined variable. (stesp)\ndid you mean 'steps'?",
      'talint',
      { "did you mean 'steps'?" } },
  })

  -- As sent: "stesp" after the "é", in the negotiated encoding; the first
  -- declaration of "steps", and the hint at the diagnostic itself.
  local undefined = raw_diagnostic('undefined')
  local after = encoding == 'utf-8' and 18 or 17
  check('the undefined name as sent in ' .. encoding, undefined.range,
    { start = { line = 14, character = after }, ['end'] = { line = 14, character = after + 5 } })
  check('the hint stands at its diagnostic',
    undefined.relatedInformation[1].location.range, undefined.range)
  check('the first declaration of the redeclared name',
    raw_diagnostic('redeclared').relatedInformation[1].location.range,
    { start = { line = 2, character = 11 }, ['end'] = { line = 2, character = 16 } })

  -- From a use to its declaration: the global, past the "é"; a call to its
  -- function; a local that hides the global of the same name.
  for _, case in ipairs({
    { 'global total from show', 14, 18, { 3, 5 } },
    { 'function add from its call', 18, 12, { 4, 10 } },
    { 'local total from report', 11, 11, { 9, 22 } },
  }) do
    check('go to definition: ' .. case[1],
      jump(buf, case[2], case[3], vim.lsp.buf.definition), case[4])
  end

  -- Every use of the global total and its declaration, not report's local.
  put_cursor(buf, 6, 4)
  vim.fn.setqflist({}, 'r')
  vim.lsp.buf.references()
  wait(function() return #vim.fn.getqflist() > 0 end)
  local references = {}
  for _, item in ipairs(vim.fn.getqflist()) do
    table.insert(references, { item.lnum, item.col })
  end
  vim.cmd('cclose')
  check('the references of the global total', references,
    { { 3, 5 }, { 5, 9 }, { 6, 3 }, { 14, 17 }, { 19, 3 } })

  -- Renaming the global renames its uses in every function, and not the
  -- local of the same name.
  local before = #published
  put_cursor(buf, 5, 11)
  vim.lsp.buf.rename('balance')
  wait(function()
    return vim.api.nvim_buf_get_lines(buf, 2, 3, false)[1] ~= 'int total, steps, steps;'
  end)
  check('the text after renaming total to balance', vim.api.nvim_buf_get_lines(buf, 0, -1, false), {
    '/* A program for the editor test. */',
    'const LIMIT 8;',
    'int balance, steps, steps;',
    'func int add(int amount; pnt unused): int sum, spare; {',
    '  sum = balance + amount;',
    '  balance = sum;',
    '  return sum;',
    '}',
    'func int report: int total; {',
    '  total = 1;',
    '  return total;',
    '}',
    'func int show: {',
    '  /* é */ puts(balance);',
    '  return /* é */ stesp;',
    '}',
    '{',
    '  steps = add(LIMIT, 0);',
    '  balance = show;',
    '}',
  })

  -- The edit reaches the server, which checks the new text.
  wait(function()
    local first = diagnostics(buf)[1]
    return #published > before and first and first[4] ~= 19
  end)
  local moved = diagnostics(buf)[1] or {}
  check('the redeclaration after the rename', { moved[1], moved[3], moved[4], moved[6] },
    { 'redeclared', 3, 21, 26 })

  -- The quick fix of the misspelled name, asked for at it and applied as
  -- the client applies an edit; its diagnostic goes.
  local name = { start = { line = 14, character = after }, ['end'] = { line = 14, character = after } }
  local answers = vim.lsp.buf_request_sync(buf, 'textDocument/codeAction', {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    range = name,
    context = { diagnostics = { raw_diagnostic('undefined') }, only = { 'quickfix' } },
  }, TIMEOUT_MS)
  local fix
  for _, answer in pairs(answers or {}) do
    for _, action in ipairs(answer.result or {}) do
      if action.title == "Replace 'stesp' with 'steps'" then fix = action end
    end
  end
  check('the quick fix of the misspelled name',
    fix and { fix.kind, fix.isPreferred, fix.diagnostics[1].code }, { 'quickfix', true, 'undefined' })
  before = #published
  vim.lsp.util.apply_workspace_edit(fix.edit, encoding)
  check('the line after the quick fix', vim.api.nvim_buf_get_lines(buf, 14, 15, false),
    { '  return /* é */ steps;' })
  wait(function() return #published > before and raw_diagnostic('undefined') == nil end)
  check('the undefined name is gone', raw_diagnostic('undefined'), nil)
end

local ok, err = xpcall(session, debug.traceback)
if not ok then
  failed = failed + 1
  say('FAIL - ' .. tostring(err))
end
if failed > 0 then
  say(failed .. ' checks failed')
  vim.cmd('cquit 1')
end
say('every check passed')
vim.cmd('qall!')
