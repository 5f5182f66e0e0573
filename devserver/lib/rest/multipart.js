'use strict';
const express = require('express');
const { ApiError } = require('./http');

const MAX_PARTS = 16;
const MAX_HEADER_BYTES = 4096;
const MAX_FIELD_BYTES = 4096;

function boundaryOf(contentType) {
  const m = /^multipart\/form-data\s*;.*?\bboundary=(?:"([^"]{1,70})"|([^\s;]{1,70}))/i.exec(contentType || '');
  return m ? m[1] || m[2] : null;
}

function parseHeaders(textBlock) {
  const headers = {};
  for (const line of textBlock.split('\r\n')) {
    const i = line.indexOf(':');
    if (i <= 0) throw new ApiError(400, 'Malformed form data');
    headers[line.slice(0, i).trim().toLowerCase()] = line.slice(i + 1).trim();
  }
  return headers;
}

function dispositionOf(value) {
  if (!/^form-data\s*(;|$)/i.test(value || '')) throw new ApiError(400, 'Malformed form data');
  const params = {};
  const re = /;\s*([\w*-]+)\s*=\s*(?:"((?:[^"\\]|\\.)*)"|([^;]*))/g;
  let m;
  while ((m = re.exec(value)) !== null) {
    params[m[1].toLowerCase()] = m[2] !== undefined ? m[2].replace(/\\(.)/g, '$1') : m[3].trim();
  }
  return params;
}

// Splits a buffered multipart/form-data body into text fields and files.
// The client's file names are kept only as information; nothing stores a file
// under them.
function parseMultipart(buf, contentType) {
  const boundary = boundaryOf(contentType);
  if (!boundary) throw new ApiError(400, 'Expected multipart form data');
  if (!Buffer.isBuffer(buf) || buf.length === 0) throw new ApiError(400, 'The form is empty');
  const delim = Buffer.from(`--${boundary}`);
  const next = Buffer.from(`\r\n--${boundary}`);
  const fields = {};
  const files = {};
  let pos = buf.indexOf(delim);
  if (pos < 0) throw new ApiError(400, 'Malformed form data');
  pos += delim.length;
  for (let count = 0; ; count++) {
    if (buf[pos] === 0x2d && buf[pos + 1] === 0x2d) break; // closing "--"
    while (buf[pos] === 0x20 || buf[pos] === 0x09) pos++; // transport padding
    if (buf[pos] !== 0x0d || buf[pos + 1] !== 0x0a) throw new ApiError(400, 'Malformed form data');
    if (count >= MAX_PARTS) throw new ApiError(400, 'The form has too many parts');
    pos += 2;
    const headerEnd = buf.indexOf('\r\n\r\n', pos);
    if (headerEnd < 0 || headerEnd - pos > MAX_HEADER_BYTES) throw new ApiError(400, 'Malformed form data');
    const headers = parseHeaders(buf.subarray(pos, headerEnd).toString('utf8'));
    const end = buf.indexOf(next, headerEnd + 4);
    if (end < 0) throw new ApiError(400, 'Malformed form data');
    const data = buf.subarray(headerEnd + 4, end);
    pos = end + next.length;
    const disp = dispositionOf(headers['content-disposition']);
    const name = disp.name;
    if (!name || name.length > 64) throw new ApiError(400, 'Malformed form data');
    if (name in fields || name in files) continue; // the first part of a name counts
    if (disp.filename !== undefined) {
      files[name] = { filename: disp.filename, contentType: headers['content-type'] || '', data };
    } else {
      if (data.length > MAX_FIELD_BYTES) throw new ApiError(400, `${name} is too long`);
      fields[name] = data.toString('utf8');
    }
  }
  return { fields, files };
}

// Buffers a multipart body up to `limit` bytes, then parses it into req.form.
function multipartBody(limit) {
  const raw = express.raw({ type: () => true, limit });
  return (req, res, next) => {
    if (!boundaryOf(req.get('content-type'))) return next(new ApiError(400, 'Expected multipart form data'));
    return raw(req, res, (err) => {
      if (err) return next(err);
      try {
        req.form = parseMultipart(req.body, req.get('content-type'));
      } catch (e) {
        return next(e);
      }
      return next();
    });
  };
}

module.exports = { parseMultipart, multipartBody };
