package wimblet.desktop;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import javax.imageio.ImageIO;

/** The stand-in photo of a desktop camera: a drawn smiling face, so the face screens have a picture to cut out. */
public final class FacePicture {
    public static final int SIZE = 256;

    private FacePicture() {}

    public static byte[] png() {
        BufferedImage image = new BufferedImage(SIZE, SIZE, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = image.createGraphics();
        try {
            g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g.setColor(new Color(0xCFDFFF));
            g.fillRect(0, 0, SIZE, SIZE);
            g.setColor(new Color(0xF2C9A0));
            g.fillOval(40, 28, 176, 200);
            g.setColor(new Color(0x3A2A1A));
            g.fillOval(88, 96, 20, 24);
            g.fillOval(148, 96, 20, 24);
            g.setStroke(new BasicStroke(6));
            g.drawArc(88, 130, 80, 56, 200, 140);
        } finally {
            g.dispose();
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            ImageIO.write(image, "png", out);
        } catch (IOException impossible) {
            throw new IllegalStateException("PNG encoding to memory failed", impossible);
        }
        return out.toByteArray();
    }
}
