#!/usr/bin/env python3
"""Writes the seed corpus of the reply-handler fuzz target (tests/fuzz/corpus/reply_handlers/).

Each file: byte 0 the request id - 1 (mod 43), byte 1 bit 0 the transfer's success, then the body.
"""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "reply_handlers")

BODIES = {
    "auth": b'{"status":0,"message":"","data":{"player_status":"1","event_info":[{"attend_info":"0"}]}}',
    "auth_attended": b'{"status":0,"message":"","data":{"event_info":[{"attend_info":"1"}]}}',
    "auth_event_object": b'{"status":0,"data":{"event_info":{"attend_info":"1"}}}',
    "app": b'{"status":0,"message":"","data":{"result":"1"}}',
    "gamedata": b'{"status":0,"message":"","data":{"player_level":"3","player_exp":"900","keycount":'
                b'[{"keystage_no":"1","acceptcount":"2"}],"laststage_0":"12","laststage_1":"0",'
                b'"killenemydata":[{"enemy_id":"4","kill_number":"150"}],"bestscore":"1200",'
                b'"current_heart":"4","hearttime":"300","is_tutorial":"1","is_tutorialitem":"0",'
                b'"is_tutorialplant":"0","invitecount":"2","is_starteritem":"0","remain_reward_time":"0"}}',
    "gamedata_wrong_types": b'{"status":0,"data":{"player_level":[1],"keycount":{"a":1},"killenemydata":"x"}}',
    "ranking": b'{"status":0,"data":[{"kakao_id":"77","rank":1,"score":"152300"}]}',
    "error_status": b'{"status":1,"message":"no","data":{"player_status":"3"}}',
    "data_number": b'{"status":0,"data":5}',
    "no_data": b'{"status":0}',
    "array": b'[1,2,3]',
    "garbled": b'{{{ ]]',
    "truncated": b'{"status":0,"data":{"player_status":"2"',
    "empty": b'',
    "deep": b'[' * 5000,
    "comments": b'/* c */ {"data":{"player_status":"4"}} // end',
    "binary": bytes(range(256)),
}

BACKUP = b"\r\n".join([b"56", b"7", b"160", b"1", b"0", b"5", b"600", b"777", b"3", b"1200"] + [b"0"] * 40)
PNG = b"\x89PNG\r\n\x1a\n" + b"\x00" * 40


def write(name, rid, ok, body):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes([(rid - 1) % 43, 1 if ok else 0]) + body)


def main():
    os.makedirs(HERE, exist_ok=True)
    for rid in (1, 2, 3, 5, 6, 7, 8, 14, 32, 37, 40):
        for key, body in BODIES.items():
            write("id%02d_%s" % (rid, key), rid, True, body)
    for rid in (1, 8, 37, 38):
        write("id%02d_failed" % rid, rid, False, b"<html>error</html>")
    write("id42_backup", 42, True, BACKUP)
    write("id42_short", 42, True, BACKUP[:99])
    write("id42_failed", 42, False, BACKUP)
    write("id42_garbage", 42, True, b"#" * 300)
    write("id43_picture", 43, True, PNG)
    write("id43_empty", 43, True, b"")
    write("id43_failed", 43, False, b"not found")


if __name__ == "__main__":
    main()
