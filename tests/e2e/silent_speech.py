"""A speech server for Orca that says nothing: Orca still logs every
utterance ("SPEECH OUTPUT: '...'") before it hands it to its server, so a
test reads what would have been spoken without a synthesiser or a sound
device. Orca loads it by name (its speechServerFactory setting) from
PYTHONPATH."""

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def stop(self):
        # Where a real server would cut off what it is saying: logged, so
        # that a test can tell words heard from words cut short.
        from orca import debug

        log = getattr(debug, "print_message", None) or debug.println
        log(debug.LEVEL_INFO, "SILENT SPEECH: stopped", True)
